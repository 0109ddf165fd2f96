#!/usr/bin/env python3
"""Draws the window's two pictures: the emblem (202 x 200, 256-colour palette) and the program
icon MAINICON (32 x 32, 16 colours), both as palette PNGs; and the desktop icons: icons/NxN.png
(N = 16, 24, 32, 48, 64, 128, 256; RGB) and the scalable icons/quellor.svg; and the web page's app
icon icons/192x192.png (RGB, row-filtered to keep the page small; larger sizes take the SVG).

Both show the tank of the default sheet: grounded white walls, the four white electrodes, and the
relaxed field in the picture's own colours (grey g = V div 39215 uV, blue b = (V div 4901) rem 255),
so the emblem looks like a settled run. Only the standard library is used; the output is
deterministic, and the PNGs in this folder are what this script writes:

    python3 resources/make_pictures.py resources
"""

import math
import re
import struct
import sys
import zlib
from pathlib import Path

DEFAULT_SHEET = Path(__file__).resolve().parent.parent / "tank" / "default.sheet"


def read_sheet(path):
    """The sheet's values by key ("a", "sigma1", "typ2", ...), each number read as far as it goes
    ("2--" is 2), the last line for a key winning."""
    values = {}
    for line in path.read_text().splitlines():
        m = re.match(r"\s*([A-Za-z]+)\s*(\d*)\s*=\s*([-+]?\d*\.?\d*(?:[eE][-+]?\d+)?)", line)
        if m and m.group(3):
            values[m.group(1).lower() + m.group(2)] = float(m.group(3))
    return values


# The default sheet's tank: side (m), conductivities / 100, electrodes (typ, x, y, alfa, Fi in V).
SHEET = read_sheet(DEFAULT_SHEET)
SIDE = SHEET["a"]
SIGMA1, SIGMA2 = SHEET["sigma1"] / 100, SHEET["sigma2"] / 100
ELECTRODES = [(int(SHEET[f"typ{j}"]), SHEET[f"x{j}"], SHEET[f"y{j}"], SHEET[f"alfa{j}"],
               SHEET[f"fi{j}"]) for j in range(1, 5)]

FRAME = (44, 52, 70)  # dark slate around the tank
BACKGROUND = (240, 240, 240)  # the panel's face, where the emblem leaves the 205 x 205 area
WHITE = (255, 255, 255)


def figure(typ, s):
    """The electrode's four vertices (u, v) in its own frame, metres."""
    h = s / 2
    return {
        1: [(-h, h), (h, h), (h, -h), (-h, -h)],
        2: [(-h, 0), (0, -h), (h, 0), (h, 0)],
        3: [(0, 0), (0, -s), (s, 0), (s, 0)],
        4: [(-h, 0), (0, -h), (h, 0), (0, h)],
    }[typ]


def electrode_polygons(cells):
    """Each electrode's polygon in cell units of a grid 0..cells-1 across the tank side."""
    scale = (cells - 1) / SIDE
    polygons = []
    for typ, x, y, alfa, fi in ELECTRODES:
        co, si = math.cos(alfa), math.sin(alfa)
        points = [((u * co + x - v * si) * scale, (v * co + y + u * si) * scale)
                  for u, v in figure(typ, SIDE / 10)]
        polygons.append((points, fi))
    return polygons


def inside(points, px, py):
    """Inside or on the outline of a convex polygon (within half a cell)."""
    sign = 0
    n = len(points)
    for k in range(n):
        (x1, y1), (x2, y2) = points[k], points[(k + 1) % n]
        if (x1, y1) == (x2, y2):
            continue
        cross = (x2 - x1) * (py - y1) - (y2 - y1) * (px - x1)
        length = math.hypot(x2 - x1, y2 - y1)
        if abs(cross) / length <= 0.5:
            continue
        s = 1 if cross > 0 else -1
        if sign and s != sign:
            return False
        sign = s
    return True


def relaxed_field(cells, sweeps):
    """Potentials in uV on a cells x cells grid by over-relaxed Gauss-Seidel, walls at 0 V.

    Returns (value, fixed) lists indexed [y][x]."""
    value = [[0.0] * cells for _ in range(cells)]
    fixed = [[x in (0, cells - 1) or y in (0, cells - 1) for x in range(cells)]
             for y in range(cells)]
    for points, fi in electrode_polygons(cells):
        for y in range(1, cells - 1):
            for x in range(1, cells - 1):
                if inside(points, x, y):
                    value[y][x] = fi * 1e6
                    fixed[y][x] = True
    middle = cells // 2
    omega = 2 / (1 + math.sin(math.pi / cells))
    for _ in range(sweeps):
        for y in range(1, cells - 1):
            row, up, down, fix = value[y], value[y - 1], value[y + 1], fixed[y]
            for x in range(1, cells - 1):
                if fix[x]:
                    continue
                if y == middle:
                    target = (down[x] * SIGMA2 + up[x] * SIGMA1) / (SIGMA1 + SIGMA2)
                else:
                    target = (row[x - 1] + row[x + 1] + up[x] + down[x]) / 4
                row[x] += omega * (target - row[x])
    return value, fixed


def cell_colour(microvolts, fixed):
    """The picture's colour rule, on whole microvolts."""
    if fixed:
        return WHITE
    v = int(microvolts)
    g = int(v / 39215) & 0xFF
    q = int(v / 4901)
    b = int(math.fmod(q, 255)) & 0xFF
    return (g, g, b)


def png(width, height, bit_depth, palette, rows):
    """A palette PNG: rows of palette indices."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = bytearray()
    per_byte = 8 // bit_depth
    for row in rows:
        raw.append(0)  # filter: none
        for start in range(0, width, per_byte):
            byte = 0
            for k in range(per_byte):
                index = row[start + k] if start + k < width else 0
                byte |= index << (8 - bit_depth * (k + 1))
            raw.append(byte)
    header = struct.pack(">IIBBBBB", width, height, bit_depth, 3, 0, 0, 0)
    plte = b"".join(bytes(c) for c in palette)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", plte) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def nearest(palette, colour):
    return min(range(len(palette)),
               key=lambda i: sum((a - b) ** 2 for a, b in zip(palette[i], colour)))


# 4 x 4 ordered dither thresholds, in sixteenths.
BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def emblem(value, fixed, cells):
    """202 x 200: the tank centred in a slate frame with a thin white rim."""
    width, height = 202, 200
    grey_levels, blue_levels = 15, 16  # 240 field colours, dithered
    palette = [(round(gi * 255 / (grey_levels - 1)),) * 2 + (round(bi * 254 / (blue_levels - 1)),)
               for gi in range(grey_levels) for bi in range(blue_levels)]
    extras = [WHITE, FRAME, BACKGROUND, (0, 0, 0), (90, 98, 118), (140, 146, 160)]
    palette += extras
    palette += [(0, 0, 0)] * (256 - len(palette))
    white, frame, background, black, shade, light = (240 + k for k in range(6))

    left, top = (width - cells) // 2, (height - cells) // 2
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            x, y = px - left, py - top
            if 0 <= x < cells and 0 <= y < cells:
                r, g, b = cell_colour(value[y][x], fixed[y][x])
                if (r, g, b) == WHITE:
                    row.append(white)
                    continue
                t = (BAYER[py % 4][px % 4] + 0.5) / 16
                gi = min(grey_levels - 1, int(g * (grey_levels - 1) / 255 + t))
                bi = min(blue_levels - 1, int(b * (blue_levels - 1) / 254 + t))
                row.append(gi * blue_levels + bi)
            elif px in (0, width - 1) or py in (0, height - 1):
                row.append(shade)
            elif left - 2 <= px < left + cells + 2 and top - 2 <= py < top + cells + 2:
                row.append(light)  # a two-pixel bevel round the tank
            else:
                row.append(frame)
        rows.append(row)
    return png(width, height, 8, palette, rows)


def cluster(colours, count, rounds=20):
    """k-means on RGB triples, started from colours spread evenly by brightness."""
    ordered = sorted(set(colours), key=sum)
    centres = [ordered[(len(ordered) - 1) * k // (count - 1)] for k in range(count)]
    for _ in range(rounds):
        groups = [[] for _ in centres]
        for c in colours:
            groups[nearest(centres, c)].append(c)
        centres = [tuple(round(sum(ch) / len(g)) for ch in zip(*g)) if g else centres[k]
                   for k, g in enumerate(groups)]
    return centres


def icon(value, fixed, cells):
    """32 x 32, 16 colours: a slate border, the white walls, and the field averaged onto 26 x 26."""
    size, inner = 32, 26
    first = (size - inner) // 2
    # Each interior pixel stands for a block of cells: their mean potential, or white where an
    # electrode covers a third of the block.
    field = {}
    for y in range(inner):
        for x in range(inner):
            x0, x1 = 1 + x * (cells - 2) // inner, 1 + (x + 1) * (cells - 2) // inner
            y0, y1 = 1 + y * (cells - 2) // inner, 1 + (y + 1) * (cells - 2) // inner
            block = [(value[cy][cx], fixed[cy][cx]) for cy in range(y0, y1) for cx in range(x0, x1)]
            covered = sum(1 for _, f in block if f)
            if 3 * covered >= len(block):
                field[x, y] = WHITE
            else:
                field[x, y] = cell_colour(sum(v for v, _ in block) / len(block), False)
    palette = [FRAME, WHITE]
    palette += cluster([c for c in field.values() if c != WHITE], 16 - len(palette))
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            x, y = px - first, py - first
            if (x, y) in field:
                row.append(nearest(palette, field[x, y]))
            elif first - 1 <= px <= first + inner and first - 1 <= py <= first + inner:
                row.append(1)  # the grounded walls
            else:
                row.append(0)
        rows.append(row)
    return png(size, size, 4, palette, rows)


APP_ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
# The sizes an installable web page names in its manifest.
WEB_ICON_SIZES = (192,)


def app_icon_field(value, fixed, cells, inner):
    """The field averaged onto inner x inner pixels, as in the 32 px icon: each pixel the mean
    colour of its block of interior cells, white where electrodes cover a third of the block."""
    field = []
    for y in range(inner):
        y0 = 1 + y * (cells - 2) // inner
        y1 = max(y0 + 1, 1 + (y + 1) * (cells - 2) // inner)
        row = []
        for x in range(inner):
            x0 = 1 + x * (cells - 2) // inner
            x1 = max(x0 + 1, 1 + (x + 1) * (cells - 2) // inner)
            block = [(value[cy][cx], fixed[cy][cx]) for cy in range(y0, y1) for cx in range(x0, x1)]
            covered = sum(1 for _, f in block if f)
            if 3 * covered >= len(block):
                row.append(WHITE)
            else:
                row.append(cell_colour(sum(v for v, _ in block) / len(block), False))
        field.append(row)
    return field


def app_icon_layout(size):
    """(frame, wall, inner) in pixels: the slate frame and the white walls round the field, in
    the 32 px icon's proportions (2, 1, 26)."""
    frame = max(1, round(size * 2 / 32))
    wall = max(1, round(size / 32))
    return frame, wall, size - 2 * (frame + wall)


def png_rgb(width, height, rows, row_filter=0):
    """An 8-bit RGB PNG: rows of (r, g, b), every row with the PNG filter row_filter (0 none,
    1 sub, 2 up)."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = bytearray()
    previous = bytes(3 * width)
    for row in rows:
        line = bytes(channel for colour in row for channel in colour)
        raw.append(row_filter)
        if row_filter == 1:  # each byte less the same channel of the pixel to its left
            raw.extend((line[i] - (line[i - 3] if i >= 3 else 0)) & 0xFF for i in range(len(line)))
        elif row_filter == 2:  # each byte less the byte above it
            raw.extend((line[i] - previous[i]) & 0xFF for i in range(len(line)))
        else:
            raw.extend(line)
        previous = line
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def app_icon(value, fixed, cells, size, row_filters=(0,)):
    """size x size, RGB: the slate frame, the white walls and the field; the smallest PNG of
    those with one of row_filters on every row."""
    frame, wall, inner = app_icon_layout(size)
    field = app_icon_field(value, fixed, cells, inner)
    first = frame + wall
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            x, y = px - first, py - first
            if 0 <= x < inner and 0 <= y < inner:
                row.append(field[y][x])
            elif frame <= px < size - frame and frame <= py < size - frame:
                row.append(WHITE)  # the grounded walls
            else:
                row.append(FRAME)
        rows.append(row)
    return min((png_rgb(size, size, rows, f) for f in row_filters), key=len)


def equipotentials(value, level):
    """The closed lines where the field crosses level (uV), by marching squares over the cell
    centres: each a list of (x, y) in cell units. The walls are at 0 V, so every line of a level
    above 0 closes inside the tank. A square whose opposite corners alone are above the level is
    split as the mean of its corners says."""
    n = len(value)
    links = {}

    def link(a, b):
        links.setdefault(a, []).append(b)
        links.setdefault(b, []).append(a)

    for y in range(n - 1):
        for x in range(n - 1):
            corners = ((x, y), (x + 1, y), (x + 1, y + 1), (x, y + 1))
            above = [value[cy][cx] >= level for cx, cy in corners]
            # A crossing is named by the square's side it lies on (its two corners, sorted).
            crossed = [tuple(sorted((corners[k], corners[(k + 1) % 4]))) for k in range(4)
                       if above[k] != above[(k + 1) % 4]]
            if len(crossed) == 2:
                link(*crossed)
            elif len(crossed) == 4:
                mean = sum(value[cy][cx] for cx, cy in corners) / 4
                if (mean >= level) == above[0]:
                    link(crossed[0], crossed[1])
                    link(crossed[2], crossed[3])
                else:
                    link(crossed[3], crossed[0])
                    link(crossed[1], crossed[2])

    def point(side):
        (x0, y0), (x1, y1) = side
        t = (level - value[y0][x0]) / (value[y1][x1] - value[y0][x0])
        return (x0 + t * (x1 - x0), y0 + t * (y1 - y0))

    lines, seen = [], set()
    for start in sorted(links):
        if start in seen:
            continue
        line, previous, current = [start], None, start
        seen.add(start)
        while True:
            following = [s for s in links[current] if s != previous and s not in seen]
            if not following:
                break
            previous, current = current, following[0]
            seen.add(current)
            line.append(current)
        lines.append([point(side) for side in line])
    return lines


def simplified(points, tolerance):
    """The open polyline with the points left out that lie within tolerance of the line through
    their neighbours kept (Ramer-Douglas-Peucker)."""
    if len(points) < 3:
        return points
    (x1, y1), (x2, y2) = points[0], points[-1]
    length = math.hypot(x2 - x1, y2 - y1)
    farthest, index = 0.0, 0
    for i in range(1, len(points) - 1):
        px, py = points[i]
        if length > 1e-9:
            d = abs((y2 - y1) * (px - x1) - (x2 - x1) * (py - y1)) / length
        else:
            d = math.hypot(px - x1, py - y1)
        if d > farthest:
            farthest, index = d, i
    if farthest <= tolerance:
        return [points[0], points[-1]]
    return simplified(points[:index + 1], tolerance)[:-1] + simplified(points[index:], tolerance)


def simplified_loop(loop, tolerance):
    """A closed line simplified: split at the point farthest from its first one."""
    far = max(range(len(loop)), key=lambda i: math.dist(loop[0], loop[i]))
    return (simplified(loop[:far + 1], tolerance)[:-1] +
            simplified(loop[far:] + [loop[0]], tolerance)[:-1])


def svg_number(v):
    """A coordinate to a tenth of a unit (a tenth of a pixel at 32 px), without trailing zeros."""
    return ("%.1f" % v).rstrip("0").rstrip(".")


def app_icon_svg(value, fixed, cells):
    """The scalable icon, drawn as vectors in the 32 px icon's layout on a 32-unit square: the
    slate frame, the white walls, the field as bands between equipotential lines in the
    picture's colours, and the four electrodes. The lines are at 0.125 V (the dark rim along the
    walls) and every 0.625 V, half the period of the blue ramp; each band has the colour of the
    potential halfway across it. The lines are smoothed as quadratic B-splines through their
    simplified points."""
    size, frame, wall, inner = 32, 2, 1, 26
    first = frame + wall
    step = 0.625e6
    levels = [0.125e6] + [k * step for k in range(1, 16)]

    def unit(c):
        # Cell c (1 .. cells - 2 inside the walls) at its centre, as in the bitmaps' blocks.
        return first + (c - 0.5) * inner / (cells - 2)

    def colour(microvolts):
        return "#%02x%02x%02x" % cell_colour(microvolts, False)

    def band(loops):
        d = []
        for loop in loops:
            p = [(unit(x), unit(y)) for x, y in loop]
            mids = [((p[i][0] + p[(i + 1) % len(p)][0]) / 2, (p[i][1] + p[(i + 1) % len(p)][1]) / 2)
                    for i in range(len(p))]
            d.append("M%s %s" % (svg_number(mids[-1][0]), svg_number(mids[-1][1])))
            for (cx, cy), (mx, my) in zip(p, mids):
                d.append("Q%s %s %s %s" % tuple(svg_number(v) for v in (cx, cy, mx, my)))
            d.append("Z")
        return "".join(d)

    parts = ['<?xml version="1.0" encoding="UTF-8"?>\n',
             "<!-- Made by resources/make_pictures.py: the default sheet's tank, settled. -->\n",
             '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
             % (size, size, size, size),
             '<rect width="%d" height="%d" fill="#%02x%02x%02x"/>\n' % ((size, size) + FRAME),
             '<rect x="%d" y="%d" width="%d" height="%d" fill="#fff"/>\n'
             % (frame, frame, size - 2 * frame, size - 2 * frame),
             '<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>\n'
             % (first, first, inner, inner, colour(levels[0] / 2))]
    for k, level in enumerate(levels):
        upper = levels[k + 1] if k + 1 < len(levels) else 10e6
        loops = [simplified_loop(line, 0.7) for line in equipotentials(value, level)]
        loops = [loop for loop in loops if len(loop) >= 3]
        if loops:
            parts.append('<path fill="%s" d="%s"/>\n' % (colour((level + upper) / 2), band(loops)))
    outlines = []
    for points, _ in electrode_polygons(cells):
        corners = []
        for x, y in points:
            corner = (svg_number(unit(x)), svg_number(unit(y)))
            if corner not in corners:
                corners.append(corner)
        outlines.append("M" + "L".join("%s %s" % corner for corner in corners) + "Z")
    parts.append('<path fill="#fff" d="%s"/>\n' % "".join(outlines))
    parts.append("</svg>\n")
    return "".join(parts).encode()


def write_app_icons(out, value, fixed, cells):
    """icons/NxN.png for the hicolor and the web sizes and icons/quellor.svg."""
    out.mkdir(parents=True, exist_ok=True)
    for size in APP_ICON_SIZES:
        (out / ("%dx%d.png" % (size, size))).write_bytes(app_icon(value, fixed, cells, size))
    for size in WEB_ICON_SIZES:
        (out / ("%dx%d.png" % (size, size))).write_bytes(
            app_icon(value, fixed, cells, size, row_filters=(0, 1, 2)))
    (out / "quellor.svg").write_bytes(app_icon_svg(value, fixed, cells))


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent)
    cells = 196
    value, fixed = relaxed_field(cells, 700)
    (out / "emblem.png").write_bytes(emblem(value, fixed, cells))
    (out / "mainicon.png").write_bytes(icon(value, fixed, cells))
    write_app_icons(out / "icons", value, fixed, cells)


if __name__ == "__main__":
    main()
