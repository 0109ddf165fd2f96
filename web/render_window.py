#!/usr/bin/env python3
"""Renders the window of main/form1.ui as the page's markup and style sheet, at build time.

    python3 render_window.py --ui main/form1.ui --qrc resources/quellor.qrc --version 0.150 \
        --mailbox vana1@assignments.invalid \
        --template web/site/index.html --html OUT/index.html --css OUT/window.css

Every control of the form becomes one element with the control's name as its id, in the order of
the form's tab stops, with the control's text and start state (value, disabled, page in front,
progress) in the markup; its place and size (pixels from the parent's top-left corner, as the
form gives them), font and colours go to window.css. "@PROJECT_VERSION@" in a text becomes
--version. A control's accessibleName becomes its aria-label. The template (the page's own file)
says where the window goes: @WINDOW_NAME@, @WINDOW_TITLE@, @WINDOW_ICON@, @CLIENT_NAME@ and
@CLIENT@; @SERVICE_MAILBOX@ becomes --mailbox, the build's service mailbox, escaped for an
attribute's value. How a kind of control is drawn (the classes named here) is quellor.css's.

A control, property or layout this renderer does not know stops it with a message, so that the
page never silently differs from the window.
"""

import argparse
import html
import struct
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

# The page's faces for the form's (main/window_fonts.cpp picks the same ones for the window), and
# the line height of a control's text in its font, relative to the character height. Fixedsys's
# is the window's line spacing of DejaVu Sans Mono at 12 pixels, 14 (ascent 11, descent 3): the
# answer's 18 lines fill 252 of the memo's 253 pixels inside its padding, as in the window.
FACES = {
    "MS Sans Serif": ("var(--sans)", 13 / 11),
    "Times New Roman": ("var(--serif)", 8 / 7),
    "Fixedsys": ("var(--mono)", 14 / 12),
}

# Properties that change nothing on the page: the focus policy (the page's elements take the
# focus as their kind does), default buttons (the page has none) and the tab bar's position.
IGNORED = {"focusPolicy", "autoDefault", "tabPosition", "frameShape", "frameShadow",
           "minimumSize", "maximumSize", "widgetResizable", "textVisible", "lineWrapMode",
           "tabChangesFocus", "windowIcon"}


class RenderError(Exception):
    pass


def fail(widget, message):
    raise RenderError(f"{widget.get('name')} ({widget.get('class')}): {message}")


def properties(widget):
    """The widget's own properties, by name, as their value elements."""
    return {p.get("name"): p[0] for p in widget.findall("property")}


def string_of(value):
    return value.text or ""


def geometry(widget):
    rect = properties(widget).get("geometry")
    if rect is None:
        return None
    return tuple(int(rect.find(k).text) for k in ("x", "y", "width", "height"))


def font_of(widget):
    """The font the widget sets itself (face, pixels), or None where it inherits its parent's."""
    props = properties(widget)
    face, pixels = props.get("fontFace"), props.get("fontPixels")
    if face is None and pixels is None:
        return None
    if face is None or pixels is None:
        fail(widget, "fontFace and fontPixels go together")
    if string_of(face) not in FACES:
        fail(widget, f"no face of the page stands for '{string_of(face)}'")
    return string_of(face), int(pixels.text)


class Renderer:
    def __init__(self, ui, qrc, version):
        self.version = version
        self.resources = {f.get("alias") or f.text: qrc.parent / f.text
                          for f in ET.parse(qrc).getroot().iter("file")}
        root = ET.parse(ui).getroot()
        self.form = root.find("widget")
        self.tab_stops = [t.text for t in root.iter("tabstop")]
        self.rules = []  # (selector, [declarations])

    def text(self, value):
        return string_of(value).replace("@PROJECT_VERSION@", self.version)

    def resource(self, widget, value):
        alias = (value.text or "").removeprefix(":/")
        if alias not in self.resources:
            fail(widget, f"no resource ':/{alias}'")
        return self.resources[alias]

    def rule(self, selector, declarations):
        if declarations:
            self.rules.append((selector, declarations))

    def box_and_font(self, widget, in_layout=False, auto_size=False):
        """The widget's place, size and font as style declarations."""
        declarations = []
        box = geometry(widget)
        if in_layout:
            declarations += ["left: 0", "top: 0", "width: 100%", "height: 100%"]
        elif box is None:
            fail(widget, "no geometry")
        else:
            x, y, width, height = box
            declarations += [f"left: {x}px", f"top: {y}px"]
            # A label that sizes itself to its text gets the text's height as its line.
            if not auto_size:
                declarations += [f"width: {width}px", f"height: {height}px"]
        font = font_of(widget)
        if font is not None:
            family, line = FACES[font[0]]
            line_pixels = box[3] if auto_size else round(font[1] * line)
            declarations.append(f"font: {font[1]}px/{line_pixels}px {family}")
        elif auto_size:
            declarations.append(f"line-height: {box[3]}px")
        return declarations

    # ---- the controls ----

    def children(self, widget):
        """The widget's child widgets, those in the tab order in that order among themselves."""
        kids = list(widget.findall("widget"))
        stops = [k for k in kids if k.get("name") in self.tab_stops]
        stops.sort(key=lambda k: self.tab_stops.index(k.get("name")))
        ordered = iter(stops)
        return [next(ordered) if k.get("name") in self.tab_stops else k for k in kids]

    def render_children(self, widget, depth):
        return "".join(self.render(child, depth) for child in self.children(widget))

    def render(self, widget, depth, in_layout=False):
        kind, name = widget.get("class"), widget.get("name")
        props = properties(widget)
        known = IGNORED | {"geometry", "fontFace", "fontPixels", "accessibleName"}
        pad = "  " * depth
        attrs = f'id="{name}"'
        # The name a screen reader gives the control, as the window's accessibleName gives it.
        if "accessibleName" in props:
            attrs += f' aria-label="{html.escape(self.text(props["accessibleName"]))}"'
        style = []

        def check(*names):
            unknown = set(props) - known - set(names)
            if unknown:
                fail(widget, f"the page does not render {', '.join(sorted(unknown))}")

        if kind == "QLabel":
            check("text", "autoSize", "palette", "autoFillBackground", "pixmap", "alignment")
            if "alignment" in props and ("pixmap" not in props or
                                         string_of(props["alignment"]) != "Qt::AlignCenter"):
                fail(widget, "the page aligns only a picture, and only in the middle")
            auto_size = "autoSize" in props and props["autoSize"].text == "true"
            style = self.box_and_font(widget, auto_size=auto_size)
            if "palette" in props:
                colour = props["palette"].find("active/colorrole[@role='WindowText']/brush/color")
                if colour is None:
                    fail(widget, "a palette without the active text colour")
                rgb = ", ".join(colour.find(c).text for c in ("red", "green", "blue"))
                style.append(f"color: rgb({rgb})")
            if "autoFillBackground" in props and props["autoFillBackground"].text == "true":
                style.append("background: var(--face)")
            self.rule(f"#{name}", style)
            if "pixmap" in props:
                image = self.resource(widget, props["pixmap"])
                width, height = png_size(image)
                return (f'{pad}<div {attrs} class="image"><img src="{image.name}" alt="" '
                        f'width="{width}" height="{height}"></div>\n')
            return f'{pad}<div {attrs} class="label">{html.escape(self.text(props["text"]))}</div>\n'

        if kind == "QFrame":
            check()
            shape = string_of(props.get("frameShape", ET.Element("enum")))
            shadow = string_of(props.get("frameShadow", ET.Element("enum")))
            if (shape, shadow) != ("QFrame::WinPanel", "QFrame::Sunken"):
                fail(widget, f"the page draws no {shape} {shadow} frame")
            self.rule(f"#{name}", self.box_and_font(widget))
            return (f'{pad}<div {attrs} class="panel sunken">\n'
                    f"{self.render_children(widget, depth + 1)}{pad}</div>\n")

        if kind == "QLineEdit":
            check("text", "echoMode")
            echo = string_of(props["echoMode"]) if "echoMode" in props else "QLineEdit::Normal"
            types = {"QLineEdit::Normal": "text", "QLineEdit::Password": "password"}
            if echo not in types:
                fail(widget, f"no input type for {echo}")
            self.rule(f"#{name}", self.box_and_font(widget, in_layout))
            value = html.escape(self.text(props["text"])) if "text" in props else ""
            return (f'{pad}<input {attrs} class="edit" type="{types[echo]}" value="{value}" '
                    f'autocomplete="off" spellcheck="false">\n')

        if kind == "QPlainTextEdit":
            check("plainText", "verticalScrollBarPolicy", "horizontalScrollBarPolicy")
            overflow = {"Qt::ScrollBarAlwaysOn": "scroll", "Qt::ScrollBarAlwaysOff": "hidden",
                        "Qt::ScrollBarAsNeeded": "auto"}
            style = self.box_and_font(widget, in_layout)
            for axis, policy in (("y", "verticalScrollBarPolicy"), ("x", "horizontalScrollBarPolicy")):
                value = string_of(props[policy]) if policy in props else "Qt::ScrollBarAsNeeded"
                style.append(f"overflow-{axis}: {overflow[value]}")
            self.rule(f"#{name}", style)
            wrap = string_of(props["lineWrapMode"]) if "lineWrapMode" in props else "QPlainTextEdit::WidgetWidth"
            if wrap != "QPlainTextEdit::WidgetWidth":
                fail(widget, f"the page wraps only at the memo's width, not {wrap}")
            text = html.escape(self.text(props["plainText"])) if "plainText" in props else ""
            return (f'{pad}<textarea {attrs} class="memo" autocomplete="off" spellcheck="false" '
                    f'wrap="soft">{text}</textarea>\n')

        if kind == "QPushButton":
            check("text", "enabled")
            self.rule(f"#{name}", self.box_and_font(widget, in_layout))
            return (f'{pad}<button type="button" {attrs} class="button"{disabled(props)}>'
                    f'{html.escape(self.text(props["text"]))}</button>\n')

        if kind == "QGroupBox":
            check("title")
            self.rule(f"#{name}", self.box_and_font(widget))
            return (f'{pad}<fieldset {attrs} class="groupbox"><legend>'
                    f'{html.escape(self.text(props["title"]))}</legend>'
                    f"{self.render_children(widget, depth + 1)}</fieldset>\n")

        if kind == "TPaintBox":
            check()
            self.rule(f"#{name}", self.box_and_font(widget))
            _, _, width, height = geometry(widget)
            return f'{pad}<canvas {attrs} role="img" width="{width}" height="{height}"></canvas>\n'

        if kind == "QProgressBar":
            check("minimum", "maximum", "value")
            self.rule(f"#{name}", self.box_and_font(widget))
            low = props["minimum"].text if "minimum" in props else "0"
            high = props["maximum"].text if "maximum" in props else "100"
            value = props["value"].text if "value" in props else low
            return (f'{pad}<div {attrs} class="progressbar" role="progressbar" aria-valuemin="{low}" '
                    f'aria-valuemax="{high}" aria-valuenow="{value}"><div class="chunks"></div></div>\n')

        if kind == "QTabWidget":
            check("currentIndex")
            self.rule(f"#{name}", self.box_and_font(widget))
            pages = widget.findall("widget")
            current = int(props["currentIndex"].text) if "currentIndex" in props else 0
            tabs = "".join(
                f'{pad}    <button type="button" role="tab" class="tabbutton" '
                f'aria-controls="{p.get("name")}">{html.escape(self.page_title(p))}</button>\n'
                for p in pages)
            body = "".join(self.render_page(p, depth + 1) for p in pages)
            return (f'{pad}<div {attrs} class="pagecontrol" data-current-index="{current}">\n'
                    f'{pad}  <div class="tabrow" role="tablist">\n{tabs}{pad}  </div>\n'
                    f'{pad}  <div class="sheetframe"></div>\n{body}{pad}</div>\n')

        fail(widget, "the page has no element for this kind of control")
        return ""

    def page_title(self, page):
        title = page.find("attribute[@name='title']")
        if title is None:
            fail(page, "a page without a title")
        return self.text(title[0])

    def render_page(self, page, depth):
        """A page of a page control: its controls placed, or the one control its layout fills."""
        pad = "  " * depth
        name = page.get("name")
        layout = page.find("layout")
        if layout is not None:
            items = layout.findall("item/widget")
            margins = [p for p in layout.findall("property") if p[0].text != "0"]
            if len(items) != 1 or margins or page.findall("widget"):
                fail(page, "the page fills a page only with one control, without margins")
            inner = self.render(items[0], depth + 1, in_layout=True)
        else:
            inner = self.render_children(page, depth + 1)
        return f'{pad}<div id="{name}" class="page" role="tabpanel">\n{inner}{pad}</div>\n'

    def render_window(self, template, mailbox):
        form = self.form
        props = properties(form)
        scroll_area = form.find("layout/item/widget[@class='QScrollArea']")
        if scroll_area is None:
            fail(form, "the page expects the client area in a scroll area")
        client = scroll_area.find("widget")
        width, height = geometry(form)[2:]
        family, line = FACES[font_of(form)[0]]
        pixels = font_of(form)[1]
        self.rule(f"#{form.get('name')}", [f"width: {width}px", f"height: {height}px",
                                           f"font: {pixels}px/{round(pixels * line)}px {family}"])
        client_width, client_height = geometry(client)[2:]
        self.rule(f"#{client.get('name')}", [f"width: {client_width}px", f"height: {client_height}px"])
        markup = self.render_children(client, 2)
        self.check_tab_order(markup)
        icon = self.resource(form, props["windowIcon"].find("normaloff"))
        filled = template
        for key, value in (("@WINDOW_NAME@", form.get("name")),
                           ("@WINDOW_TITLE@", html.escape(self.text(props["windowTitle"]))),
                           ("@WINDOW_ICON@", icon.name),
                           ("@CLIENT_NAME@", client.get("name")),
                           ("@SERVICE_MAILBOX@", html.escape(mailbox, quote=True)),
                           ("@CLIENT@\n", markup)):
            if key not in filled:
                raise RenderError(f"the template has no {key.strip()}")
            filled = filled.replace(key, value)
        return filled

    def check_tab_order(self, markup):
        """The browser's Tab key follows the markup: the tab stops must come in their order."""
        positions = []
        for name in self.tab_stops:
            at = markup.find(f'id="{name}"')
            if at < 0:
                raise RenderError(f"tab stop {name} is no control of the window")
            positions.append(at)
        if positions != sorted(positions):
            raise RenderError("the tab stops cross the pages' order: the markup cannot follow them")

    def style_sheet(self):
        lines = ["/* The window's controls as main/form1.ui places, sizes and fonts them (generated by",
                 "   web/render_window.py; pixels from the parent's top-left corner). */"]
        for selector, declarations in self.rules:
            lines.append(f"{selector} {{ {'; '.join(declarations)}; }}")
        return "\n".join(lines) + "\n"


def disabled(props):
    return " disabled" if "enabled" in props and props["enabled"].text == "false" else ""


def png_size(path):
    with open(path, "rb") as file:
        head = file.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise RenderError(f"{path} is no PNG")
    return struct.unpack(">II", head[16:24])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for option in ("ui", "qrc", "version", "mailbox", "template", "html", "css"):
        parser.add_argument(f"--{option}", required=True)
    args = parser.parse_args()
    renderer = Renderer(Path(args.ui), Path(args.qrc), args.version)
    try:
        page = renderer.render_window(Path(args.template).read_text(encoding="utf-8"), args.mailbox)
    except RenderError as error:
        sys.exit(f"render_window.py: {args.ui}: {error}")
    Path(args.html).write_text(page, encoding="utf-8")
    Path(args.css).write_text(renderer.style_sheet(), encoding="utf-8")


if __name__ == "__main__":
    main()
