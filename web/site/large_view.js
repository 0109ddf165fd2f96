// The large view on the page, beside the window: the picture enlarged by the largest whole number
// of device pixels that fits the browser's window (nearest neighbour: every cell a crisp square),
// each probe ringed and each electrode framed with its label, the colour scale of the ramp from
// 0 to 10 V and the status line; "Save image…" downloads the enlarged picture with its marks as
// PNG. It opens from the button "Open large view…" below the window and from the picture's own
// context menu (right click, a long press, the menu key or Shift+F10 on the focused picture),
// follows each "ReSet" and run while open, and closes with Escape or its close button, the focus
// going back to where it was. The picture's description (aria-describedby) is the same status
// line, open or not.
//
// Everything it says comes from the core through the worker: the scale (ViewScale), the marks'
// cells and texts, the status line and the colour scale's colours (readout/view_marks.h). It only
// reads the small picture, never draws on it.
"use strict";

/* global quellorRequest */

(() => {
  const $ = (id) => document.getElementById(id);
  const picture = $("pb_vana");
  const kSize = picture.width; // the picture's cells across, 205

  // CSS pixels of the view's frame around the enlarged picture, as large_view.css draws it: the
  // viewport edge, the dialog's padding and border, the title bar, the scale, the bottom row.
  const kEdge = 8;
  const kPadding = 4;
  const kTitle = 23;
  const kScaleWidth = 72;
  const kGap = 4;
  const kBottom = 36;
  const kScaleMargin = 8; // above and below the colour scale's ramp, as in the window

  // The window's colours of the marks.
  const kElectrodeColour = "rgb(0, 128, 0)";
  const kProbeColour = "rgb(230, 0, 120)";
  const kLabelFill = "rgba(255, 255, 255, 0.843)"; // 215 of 255

  function element(tag, properties = {}, children = []) {
    const made = document.createElement(tag);
    for (const [name, value] of Object.entries(properties)) {
      if (name === "text") made.textContent = value;
      else made.setAttribute(name, value);
    }
    made.append(...children);
    return made;
  }

  function decimalSeparator() {
    const decimal = new Intl.NumberFormat().formatToParts(1.5).find((part) => part.type === "decimal");
    return decimal ? decimal.value : ".";
  }

  // ---- the controls beside the window -------------------------------------------------------

  // A row above the window, outside the part that a narrow screen scales, and first for the Tab
  // key, which then goes round the window's controls as in the window.
  const openButton = element("button", { type: "button", id: "open_large_view", class: "button" },
    ["Open large view\u2026"]);
  const pictureStatus = element("span", { id: "pb_vana_status", hidden: "" });
  const additions = element("div", { id: "window_additions", class: "additions" },
    [openButton, pictureStatus]);
  document.body.prepend(additions);
  window.dispatchEvent(new Event("resize")); // page.js fits the page to the window again, row and all
  picture.setAttribute("aria-describedby", "pb_vana_status");
  // Focusable by a click (for the menu key), outside the Tab key's round of the window.
  picture.tabIndex = -1;

  // ---- the view -------------------------------------------------------------------------------

  const closeButton = element("button", { type: "button", id: "large_view_close", class: "captionbutton",
    "aria-label": "Close" }, ["\u00d7"]);
  const field = element("canvas", { id: "large_view_field", role: "img", "aria-describedby": "large_view_marks_list large_view_status" });
  const marksLayer = element("canvas", { id: "large_view_marks", "aria-hidden": "true" });
  const scaleCanvas = element("canvas", { id: "large_view_scale", role: "img",
    "aria-label": "Colour scale from 0 V at the bottom to 10 V at the top" });
  const markList = element("ul", { id: "large_view_marks_list", class: "visually-hidden", "aria-label": "Marks" });
  const status = element("p", { id: "large_view_status", role: "status" });
  const saveButton = element("button", { type: "button", id: "large_view_save", class: "button" },
    ["Save image\u2026"]);
  const view = element("dialog", { id: "large_view", class: "largeview", "aria-labelledby": "large_view_caption" }, [
    element("div", { class: "titlebar" }, [
      element("span", { id: "large_view_caption", class: "titletext", text: "Quellor 2000 \u2014 large view" }),
      closeButton]),
    element("div", { class: "largebody" }, [
      element("div", { class: "largepicture" }, [field, marksLayer]), scaleCanvas]),
    markList,
    element("div", { class: "largebottom" }, [status, saveButton]),
  ]);
  document.body.append(view);

  let viewStatus = "";
  let viewMarks = [];
  let scale = 1;
  let scaleColours = null;
  let focusBeforeView = null;
  let asked = 0; // the latest "view" question; older answers are dropped

  function showStatus(text) {
    viewStatus = text;
    pictureStatus.textContent = text;
    status.textContent = text;
  }

  // The small picture's pixels, cell by cell, as page.js drew them from the core's surface.
  function smallPixels() {
    return picture.getContext("2d").getImageData(0, 0, kSize, kSize).data;
  }

  function drawField() {
    const side = kSize * scale;
    const source = smallPixels();
    const context = field.getContext("2d");
    const image = context.createImageData(side, side);
    const data = image.data;
    for (let y = 0; y < side; ++y) {
      const from = Math.floor(y / scale) * kSize;
      for (let x = 0; x < side; ++x) {
        const s = 4 * (from + Math.floor(x / scale));
        const d = 4 * (y * side + x);
        data[d] = source[s];
        data[d + 1] = source[s + 1];
        data[d + 2] = source[s + 2];
        data[d + 3] = 255;
      }
    }
    context.putImageData(image, 0, 0);
  }

  // A label on a light box, to the right of the mark at (cx, cy) and `dy` below it, or to its
  // left where it would leave the picture; kept inside the picture top and bottom.
  function drawLabel(context, cx, cy, ring, dy, text, edge, fontPixels) {
    const side = kSize * scale;
    const width = Math.ceil(context.measureText(text).width) + 6;
    const height = Math.ceil(fontPixels * 1.15) + 2;
    let left = cx + ring + 2;
    let top = cy + dy;
    if (left + width > side) left = cx - ring - 2 - width;
    if (top + height > side) top = side - height;
    if (top < 0) top = 0;
    context.fillStyle = kLabelFill;
    context.fillRect(left, top, width, height);
    context.strokeStyle = edge;
    context.lineWidth = 1;
    context.strokeRect(left + 0.5, top + 0.5, width - 1, height - 1);
    context.fillStyle = "#000";
    context.fillText(text, left + width / 2, top + height / 2);
  }

  function drawMarks() {
    const context = marksLayer.getContext("2d");
    context.clearRect(0, 0, marksLayer.width, marksLayer.height);
    const ratio = window.devicePixelRatio || 1;
    const cssScale = scale / ratio;
    const ring = Math.round(Math.max(4, cssScale + 2) * ratio);
    const fontPixels = Math.round(Math.min(14, Math.max(10, 4 * cssScale)) * ratio);
    context.font = `${fontPixels}px "Quellor Sans", "Liberation Sans", sans-serif`;
    context.textAlign = "center";
    context.textBaseline = "middle";
    const centre = (mark) => [mark.X * scale + Math.floor(scale / 2), mark.Y * scale + Math.floor(scale / 2)];
    for (const mark of viewMarks.filter((m) => m.number < 10)) {
      const [cx, cy] = centre(mark);
      context.strokeStyle = kElectrodeColour;
      context.lineWidth = 2 * ratio;
      context.strokeRect(cx - ring, cy - ring, 2 * ring, 2 * ring);
      drawLabel(context, cx, cy, ring, -ring - 14 * ratio, mark.text, kElectrodeColour, fontPixels);
    }
    for (const mark of viewMarks.filter((m) => m.number >= 10)) {
      const [cx, cy] = centre(mark);
      for (const [colour, width] of [["#000", 3], [kProbeColour, 2]]) {
        context.beginPath();
        context.arc(cx, cy, ring, 0, 2 * Math.PI);
        context.strokeStyle = colour;
        context.lineWidth = width * ratio;
        context.stroke();
      }
      drawLabel(context, cx, cy, ring, ring - 2 * ratio, mark.text, kProbeColour, fontPixels);
    }
  }

  function drawScale() {
    const ratio = window.devicePixelRatio || 1;
    const height = kSize * scale;
    scaleCanvas.width = Math.round(kScaleWidth * ratio);
    scaleCanvas.height = height;
    scaleCanvas.style.width = `${kScaleWidth}px`;
    scaleCanvas.style.height = `${height / ratio}px`;
    const context = scaleCanvas.getContext("2d");
    const top = Math.round(kScaleMargin * ratio);
    const span = scaleColours.length - 1;
    const bottom = top + span;
    for (let row = 0; row <= span; ++row) {
      const colour = scaleColours[row];
      context.fillStyle = `rgb(${colour & 0xff}, ${(colour >> 8) & 0xff}, ${(colour >> 16) & 0xff})`;
      context.fillRect(Math.round(4 * ratio), top + row, Math.round(20 * ratio), 1);
    }
    context.fillStyle = "#000";
    context.font = `${Math.round(11 * ratio)}px "Quellor Sans", "Liberation Sans", sans-serif`;
    context.textBaseline = "middle";
    for (let volts = 0; volts <= 10; ++volts) {
      const y = bottom - Math.trunc((span * volts) / 10);
      context.fillRect(Math.round(24 * ratio), y, Math.round(4 * ratio), Math.max(1, Math.round(ratio)));
      context.fillText(`${volts} V`, Math.round(31 * ratio), y);
    }
  }

  function showMarkList() {
    markList.replaceChildren(...viewMarks.map((mark) => element("li", { text: mark.text })));
  }

  // The whole view at the latest scale, marks and status.
  function render() {
    const ratio = window.devicePixelRatio || 1;
    const side = kSize * scale;
    for (const canvas of [field, marksLayer]) {
      canvas.width = side;
      canvas.height = side;
      canvas.style.width = `${side / ratio}px`;
      canvas.style.height = `${side / ratio}px`;
    }
    view.dataset.scale = String(scale);
    field.setAttribute("aria-label", `Tank picture enlarged ${scale} times`);
    drawField();
    drawMarks();
    if (scaleColours !== null) drawScale();
    showMarkList();
  }

  // The room for the enlarged picture in the browser's window, in device pixels: the view's frame
  // as shown (another layout may change it), else as large_view.css draws it.
  function room() {
    const ratio = window.devicePixelRatio || 1;
    let frameWidth = 2 * kPadding + kScaleWidth + kGap;
    let frameHeight = 2 * kPadding + kTitle + kBottom;
    if (view.open) {
      frameWidth = view.offsetWidth - field.offsetWidth;
      frameHeight = view.offsetHeight - field.offsetHeight;
    }
    const width = document.documentElement.clientWidth - 2 * kEdge - frameWidth;
    const height = document.documentElement.clientHeight - 2 * kEdge - frameHeight;
    return [Math.max(0, Math.floor(width * ratio)), Math.max(0, Math.floor(height * ratio))];
  }

  // Asks the core for the scale that fits, the colour scale and the marks; shows them if open.
  async function refresh() {
    const question = ++asked;
    const [width, height] = room();
    const answer = await quellorRequest({
      op: "view", width, height, margin: Math.round(kScaleMargin * (window.devicePixelRatio || 1)),
      separator: decimalSeparator(),
    });
    if (question !== asked) return;
    scale = answer.scale;
    scaleColours = answer.scaleColours;
    viewMarks = answer.viewMarks;
    showStatus(answer.viewStatus);
    if (view.open) render();
  }

  function openView(returnTo) {
    if (!view.open) {
      focusBeforeView = returnTo ?? document.activeElement;
      view.show();
    }
    closeButton.focus();
    return refresh();
  }

  // The focus goes back at once, not in the close event's later task.
  function returnFocus() {
    const back = focusBeforeView;
    focusBeforeView = null;
    if (back !== null && document.contains(back) && typeof back.focus === "function") back.focus();
  }

  function closeView() {
    if (!view.open) return;
    view.close();
    returnFocus();
  }

  view.addEventListener("close", returnFocus);
  view.addEventListener("keydown", (event) => {
    if (event.key !== "Escape") return;
    event.preventDefault();
    closeView();
  });
  view.addEventListener("cancel", (event) => {
    event.preventDefault();
    closeView();
  });
  closeButton.addEventListener("click", closeView);
  openButton.addEventListener("click", () => openView(openButton));

  // "Save image…": the enlarged picture with its marks, at the shown scale, as a PNG download.
  function saveImage() {
    const side = kSize * scale;
    const image = document.createElement("canvas");
    image.width = side;
    image.height = side;
    const context = image.getContext("2d");
    context.drawImage(field, 0, 0);
    context.drawImage(marksLayer, 0, 0);
    image.toBlob((blob) => {
      if (blob === null) return;
      const url = URL.createObjectURL(blob);
      const link = element("a", { href: url, download: "vana-large.png" });
      link.hidden = true;
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(url), 60000);
    }, "image/png");
  }
  saveButton.addEventListener("click", saveImage);

  // A new size of the browser's window, or a new pixel ratio (a zoom, another screen): the scale
  // anew.
  let resizeQueued = false;
  function refreshSoon() {
    if (!view.open || resizeQueued) return;
    resizeQueued = true;
    requestAnimationFrame(() => {
      resizeQueued = false;
      refresh();
    });
  }
  window.addEventListener("resize", refreshSoon);
  function followPixelRatio() {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener("change", () => {
      refreshSoon();
      followPixelRatio();
    }, { once: true });
  }
  followPixelRatio();

  // Each set-up and run: the status line and, while open, the view anew (its marks asked for
  // with the page's decimal separator, which a worker's locale need not share).
  document.addEventListener("quellor-answer", (event) => {
    const answer = event.detail;
    if (answer.request !== "reset" && answer.request !== "iterate") return;
    showStatus(answer.viewStatus);
    if (view.open) refresh();
  });

  // The tool started (anew after "End"): nothing set up, nothing marked.
  new MutationObserver(() => {
    if (document.body.dataset.ready === "true") refresh();
  }).observe(document.body, { attributes: true, attributeFilter: ["data-ready"] });
  if (document.body.dataset.ready === "true") refresh();

  // ---- the picture's context menu -------------------------------------------------------------

  const menuItem = element("button", { type: "button", role: "menuitem", id: "pb_vana_menu_large_view",
    tabindex: "-1" }, ["Open large view\u2026"]);
  const menu = element("div", { id: "pb_vana_menu", class: "popupmenu", role: "menu",
    "aria-label": "Tank picture" }, [menuItem]);
  menu.hidden = true;
  document.body.append(menu);
  let focusBeforeMenu = null;

  function openMenu(clientX, clientY) {
    if (!menu.hidden) return;
    focusBeforeMenu = document.activeElement;
    menu.hidden = false;
    const box = menu.getBoundingClientRect();
    menu.style.left = `${Math.max(0, Math.min(clientX, window.innerWidth - box.width))}px`;
    menu.style.top = `${Math.max(0, Math.min(clientY, window.innerHeight - box.height))}px`;
    menuItem.focus();
  }

  // Closes the menu; `refocus` gives the focus back to where it was.
  function closeMenu(refocus) {
    if (menu.hidden) return null;
    menu.hidden = true;
    const back = focusBeforeMenu;
    focusBeforeMenu = null;
    if (refocus && back !== null && document.contains(back)) back.focus();
    return back;
  }

  picture.addEventListener("contextmenu", (event) => {
    event.preventDefault();
    openMenu(event.clientX, event.clientY);
  });
  picture.addEventListener("keydown", (event) => {
    if (event.key !== "ContextMenu" && !(event.key === "F10" && event.shiftKey)) return;
    event.preventDefault();
    const box = picture.getBoundingClientRect();
    openMenu(box.left + 4, box.top + 4);
  });

  // A long press on a touch screen, where the browser gives no context menu event of its own.
  const kLongPress = 500; // milliseconds
  const kPressSlop = 10; // CSS pixels the finger may move
  let press = null;
  picture.addEventListener("pointerdown", (event) => {
    if (event.pointerType !== "touch") return;
    const at = { x: event.clientX, y: event.clientY };
    press = { ...at, timer: setTimeout(() => { press = null; openMenu(at.x, at.y); }, kLongPress) };
  });
  const cancelPress = () => {
    if (press !== null) clearTimeout(press.timer);
    press = null;
  };
  picture.addEventListener("pointermove", (event) => {
    if (press !== null && Math.hypot(event.clientX - press.x, event.clientY - press.y) > kPressSlop) cancelPress();
  });
  for (const type of ["pointerup", "pointercancel", "pointerleave"]) picture.addEventListener(type, cancelPress);

  menuItem.addEventListener("click", () => openView(closeMenu(false)));
  menu.addEventListener("contextmenu", (event) => event.preventDefault());
  menu.addEventListener("keydown", (event) => {
    if (event.key === "Escape" || event.key === "Tab") {
      event.preventDefault();
      closeMenu(true);
    } else if (["ArrowDown", "ArrowUp", "Home", "End"].includes(event.key)) {
      event.preventDefault();
      menuItem.focus(); // the menu's one item
    }
  });
  document.addEventListener("pointerdown", (event) => {
    if (!menu.hidden && !menu.contains(event.target)) closeMenu(false);
  }, true);
  window.addEventListener("blur", () => closeMenu(false));
})();
