#!/usr/bin/env python3
"""Subsets the page's three faces to the characters it can show and compresses them as WOFF2, at
build time:

    python3 make_fonts.py --fonts /usr/share/fonts/truetype --out DIR TEXT...

Each face keeps Basic Latin, Latin-1 Supplement and Latin Extended-A (Czech and the other Latin
languages a user id, a password or a pasted sheet may be written in), the punctuation and symbols
listed in SYMBOLS, and every other character of the TEXT files (the window's form, the page's
template and scripts, the core's texts, the default sheet), so that nothing the page itself
writes falls back to another face. Hinting is left out: the browsers render these faces with
light hinting, which ignores it, and it was two thirds of the bytes.

DIR gets one NAME.woff2 per face and fonts.json, which lists each face's family, file, source
font, licence package and the characters its subset maps (from the subset's cmap), for the site
and for the tests. Only fontTools' pyftsubset and woff2's woff2_compress are used.
"""

import argparse
import json
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from fontTools.ttLib import TTFont

# The faces the window picks where its designed ones are missing (main/window_fonts.cpp).
FACES = [
    {"family": "Quellor Sans", "name": "quellor-sans", "file": "liberation/LiberationSans-Regular.ttf",
     "licence": "fonts-liberation"},
    {"family": "Quellor Serif", "name": "quellor-serif", "file": "liberation/LiberationSerif-Regular.ttf",
     "licence": "fonts-liberation"},
    {"family": "Quellor Mono", "name": "quellor-mono", "file": "dejavu/DejaVuSansMono.ttf",
     "licence": "fonts-dejavu-core"},
]

# Basic Latin, Latin-1 Supplement, Latin Extended-A.
RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x100, 0x17F)]

# Typographic punctuation and the symbols of the page and the core: – — ‘ ’ ‚ “ ” „ … • · × ± ∓
# − → µ ° □ ✓, and ● (with • the browsers' password masks). The Latin-1 ones are in the ranges
# already; they are listed for what they are.
SYMBOLS = "\u2013\u2014\u2018\u2019\u201a\u201c\u201d\u201e\u2026\u2022\u00b7\u00d7\u00b1\u2213" \
          "\u2212\u2192\u00b5\u00b0\u25a1\u2713\u25cf"


def wanted_characters(texts):
    """The code points to keep: the ranges, the symbols and every printable character of texts."""
    wanted = {c for low, high in RANGES for c in range(low, high + 1)}
    wanted |= {ord(c) for c in SYMBOLS}
    for text in texts:
        wanted |= {ord(c) for c in Path(text).read_text(encoding="utf-8") if ord(c) >= 0x20}
    return wanted


def subset_face(source, wanted, work, out):
    """The face's subset as out (WOFF2); returns the code points its cmap maps."""
    present = set(TTFont(source).getBestCmap())
    keep = sorted(wanted & present)
    ttf = work / (out.stem + ".ttf")
    subprocess.run(["pyftsubset", str(source), "--unicodes=" + ",".join(f"U+{c:04X}" for c in keep),
                    "--no-hinting", "--name-IDs=*", "--name-languages=*",
                    "--drop-tables+=FFTM", f"--output-file={ttf}"], check=True)
    mapped = sorted(TTFont(ttf).getBestCmap())
    subprocess.run(["woff2_compress", str(ttf)], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    shutil.move(ttf.with_suffix(".woff2"), out)
    return mapped


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--fonts", required=True, help="the TrueType fonts' folder")
    parser.add_argument("--out", required=True, help="the folder for the subsets and fonts.json")
    parser.add_argument("texts", nargs="+", help="UTF-8 files whose characters the page shows")
    args = parser.parse_args()
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    wanted = wanted_characters(args.texts)
    faces = []
    with tempfile.TemporaryDirectory() as work:
        for face in FACES:
            source = Path(args.fonts) / face["file"]
            if not source.is_file():
                sys.exit(f"make_fonts.py: no {source} (Debian package {face['licence']})")
            mapped = subset_face(source, wanted, Path(work), out / (face["name"] + ".woff2"))
            faces.append({"family": face["family"], "file": face["name"] + ".woff2",
                          "source": Path(face["file"]).name, "licence": face["licence"],
                          "characters": "".join(chr(c) for c in mapped)})
    (out / "fonts.json").write_text(json.dumps(faces, ensure_ascii=False, indent=1) + "\n",
                                    encoding="utf-8")


if __name__ == "__main__":
    main()
