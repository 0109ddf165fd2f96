// The picture on a phone (phone.css): as wide as its column allows, each of its cells a whole
// number of device pixels, so that nearest-neighbour scaling draws every cell as an even square.
// Where a whole number would leave more than a quarter of the column empty (a screen of one
// device pixel per CSS pixel), it fills the column instead, its cells then differing by at most
// one device pixel. The size goes to the canvas's --picture-size, which only phone.css reads;
// outside the phone layout the property is removed and the window's 205 × 205 stands.
"use strict";

(() => {
  const kLeastFill = 0.75; // of the column, for whole device pixels per cell

  const canvas = document.getElementById("pb_vana");
  const panel = canvas.parentElement; // the sunken frame around the picture
  const column = panel.parentElement; // the page "VANA 1"

  function phoneLayout() {
    return getComputedStyle(document.documentElement).getPropertyValue("--layout").trim() === "phone";
  }

  // CSS pixels. Example: a column of 356, 205 cells, 3 device pixels per CSS pixel → 5 device
  // pixels per cell, 1025 / 3 = 341.67.
  function pictureSize(room, cells, ratio) {
    const perCell = Math.floor((room * ratio) / cells);
    const crisp = (perCell * cells) / ratio;
    return perCell >= 1 && crisp >= kLeastFill * room ? crisp : Math.floor(room);
  }

  function fitPicture() {
    if (!phoneLayout()) {
      canvas.style.removeProperty("--picture-size");
      return;
    }
    // The column's content width less the frame's borders; nothing to measure while the page
    // is not in front (it keeps the last size).
    const style = getComputedStyle(column);
    const frame = panel.offsetWidth - panel.clientWidth;
    const room = column.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - frame;
    if (room <= 0) return;
    const size = pictureSize(room, canvas.width, window.devicePixelRatio || 1);
    canvas.style.setProperty("--picture-size", `${size}px`);
  }

  // The column's width changes with the screen, the layout and the page in front; the device
  // pixel ratio with the zoom or a move to another screen.
  new ResizeObserver(fitPicture).observe(column);
  function watchRatio() {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener("change", () => {
      fitPicture();
      watchRatio();
    }, { once: true });
  }
  watchRatio();
  fitPicture();
})();
