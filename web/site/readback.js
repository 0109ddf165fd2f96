// The sheet's read-back on the page, as the window's memo shows it: each line of m_VanaSource that
// sets nothing is dimmed, a line whose number is read only in part is underlined with a wave, and
// the tooltip over a line says what the window's says. The words are the core's
// (quellor_sheet_marks, sheet_marks.h), read by a worker of its own, so that neither a run nor a
// pasted sheet of 100 000 lines holds the page; one request is out at a time, for the latest text.
//
// A textarea cannot colour its lines: the marks are a layer over the memo (#sheet_marks, hidden
// from assistive technology and from the mouse) with the memo's box, font and wrapping, one
// element per line of the sheet in transparent text, scrolled with the memo. Each mark is an
// element with class "sheet-mark" and its kind ("sets", "idle" or "partial"), data-line its line
// (from 1) and title its words; a partial read's mark lies inside its line's. The memo itself, its
// text, value, name and place in the Tab order stay as they are.
"use strict";

/* global QUELLOR_WORKER_SOURCE */

(() => {
  const memo = document.getElementById("m_VanaSource");
  if (memo === null) return;

  const layer = document.createElement("div");
  layer.id = "sheet_marks";
  layer.className = "sheet-marks";
  layer.setAttribute("aria-hidden", "true");
  const content = document.createElement("div");
  content.className = "sheet-marks-content";
  layer.append(content);
  memo.after(layer);

  const tip = document.createElement("div");
  tip.id = "sheet_tip";
  tip.className = "tooltip sheet-tip";
  tip.setAttribute("role", "tooltip");
  tip.hidden = true;
  document.body.append(tip);

  // ---- the layer's box: the memo's text area, without its scroll bar -------------------------

  const kCopied = ["paddingTop", "paddingRight", "paddingBottom", "paddingLeft", "fontFamily",
    "fontSize", "fontWeight", "fontStyle", "lineHeight", "letterSpacing", "wordSpacing", "tabSize"];

  function placeLayer() {
    const style = getComputedStyle(memo);
    for (const name of kCopied) layer.style[name] = style[name];
    layer.style.left = `${memo.offsetLeft + memo.clientLeft}px`;
    layer.style.top = `${memo.offsetTop + memo.clientTop}px`;
    layer.style.width = `${memo.clientWidth}px`;
    layer.style.height = `${memo.clientHeight}px`;
    followScroll();
  }

  function followScroll() {
    content.style.transform = `translateY(${-memo.scrollTop}px)`;
  }

  new ResizeObserver(placeLayer).observe(memo);
  memo.addEventListener("scroll", () => {
    followScroll();
    tip.hidden = true;
  });

  // ---- the lines and their marks -------------------------------------------------------------

  // The line elements go in slices of kSliceLines, and a new sheet's slices are made a few at a
  // time between the page's other tasks, so that a long sheet holds the page for no longer than a
  // few slices take. A sheet of more than kLaidOutLines lines is laid out only near the memo's
  // visible part (content-visibility), as laying out 100 000 lines held Chromium for 1.4 s: there a
  // slice not yet drawn counts one screen line a line, which puts the marks below a long wrapped
  // line in such a slice off by its extra screen lines until the slice is scrolled into view.
  const kSliceLines = 500;
  const kSlicesPerTask = 4;
  const kLaidOutLines = 20000;

  let shownLines = []; // the text of each line element, in order
  let shownMarksOf = []; // the marks of each line element (undefined for none), from line 1
  let building = 0; // the generation of the slices being made; a newer answer stops older work

  // The marks of each line (from 1), from the core's marks in line order.
  function marksOfLines(count, marks) {
    const byLine = new Array(count + 1);
    for (const mark of marks) {
      if (mark.line > count) break;
      (byLine[mark.line] ??= []).push(mark);
    }
    return byLine;
  }

  function sameMarks(a, b) {
    if (a === undefined || b === undefined) return a === b;
    return a.length === b.length &&
      a.every((mark, i) => mark.kind === b[i].kind && mark.title === b[i].title);
  }

  function markElement(element, number, mark) {
    element.classList.add("sheet-mark", mark.kind);
    element.dataset.line = String(number);
    element.title = mark.title;
  }

  // Gives a line element its text and marks; text and titles only ever as text.
  function dressLine(element, text, number, marks) {
    element.className = "sheet-line";
    element.removeAttribute("title");
    delete element.dataset.line;
    const main = marks === undefined ? undefined : marks.find((m) => m.kind !== "partial");
    const partial = marks === undefined ? undefined : marks.find((m) => m.kind === "partial");
    if (main !== undefined) markElement(element, number, main);
    if (partial === undefined) {
      element.textContent = text;
      return;
    }
    const span = document.createElement("span");
    markElement(span, number, partial);
    span.textContent = text;
    element.replaceChildren(span);
  }

  function lineElement(k) {
    return content.children[Math.floor(k / kSliceLines)].children[k % kSliceLines];
  }

  function makeSlice(lines, byLine, first) {
    const slice = document.createElement("div");
    slice.className = "sheet-slice";
    const end = Math.min(lines.length, first + kSliceLines);
    slice.style.containIntrinsicBlockSize = `auto ${(end - first) * lineHeight()}px`;
    for (let k = first; k < end; ++k) {
      const element = document.createElement("div");
      dressLine(element, lines[k], k + 1, byLine[k + 1]);
      slice.append(element);
    }
    return slice;
  }

  function lineHeight() {
    return parseFloat(getComputedStyle(memo).lineHeight) || 13;
  }

  function showCurrent(current) {
    layer.dataset.current = String(current);
  }

  // The layer for the sheet's text `sheet` and its marks. The same number of lines: the lines
  // that changed are dressed anew in place (a typed character, an override that moved). Another
  // number: the slices are made anew, a few per task, and replace the old ones at once.
  function showMarks(sheet, marks, current) {
    const lines = sheet.split("\n");
    const byLine = marksOfLines(lines.length, marks);
    const generation = ++building;
    if (lines.length === shownLines.length) {
      for (let k = 0; k < lines.length; ++k) {
        if (lines[k] === shownLines[k] && sameMarks(byLine[k + 1], shownMarksOf[k + 1])) continue;
        dressLine(lineElement(k), lines[k], k + 1, byLine[k + 1]);
      }
      shownLines = lines;
      shownMarksOf = byLine;
      showCurrent(current);
      return;
    }
    const slices = [];
    const makeSome = () => {
      if (generation !== building) return;
      for (let n = 0; n < kSlicesPerTask && slices.length * kSliceLines < lines.length; ++n) {
        slices.push(makeSlice(lines, byLine, slices.length * kSliceLines));
      }
      if (slices.length * kSliceLines < lines.length) {
        setTimeout(makeSome, 0);
        return;
      }
      content.classList.toggle("lazy", lines.length > kLaidOutLines);
      content.replaceChildren(...slices);
      shownLines = lines;
      shownMarksOf = byLine;
      showCurrent(current);
    };
    makeSome();
  }

  // ---- the worker: one request out at a time, for the latest text ----------------------------

  const url = URL.createObjectURL(new Blob([QUELLOR_WORKER_SOURCE], { type: "text/javascript" }));
  const worker = new Worker(url);
  URL.revokeObjectURL(url);
  let serial = 0; // of the latest request
  let asking = false;
  let askAgain = false;

  function askMarks() {
    if (asking) {
      askAgain = true;
      return;
    }
    asking = true;
    askAgain = false;
    worker.postMessage({ op: "marks", sheet: memo.value, serial: ++serial });
  }

  worker.onmessage = (event) => {
    const answer = event.data;
    if (answer.op !== "marks") return;
    asking = false;
    if (askAgain || answer.sheet !== memo.value) askMarks();
    // data-current: for a script that waits for the marks of the memo's text.
    showMarks(answer.sheet, answer.marks, !asking);
  };

  memo.addEventListener("input", () => {
    tip.hidden = true;
    showCurrent(false);
    askMarks();
  });
  // The tool sets the sheet itself at start and after "End", once it is ready.
  new MutationObserver(() => {
    if (document.body.dataset.ready !== "true") return;
    showCurrent(false);
    askMarks();
  }).observe(document.body, { attributes: true, attributeFilter: ["data-ready"] });
  showCurrent(false);
  if (document.body.dataset.ready === "true") askMarks();

  // ---- the tooltip: the marks' words of the line under the mouse ------------------------------

  // Of `elements` in order down the layer, the one at height `y` (from the top of their
  // parent), or null.
  function elementAt(elements, y) {
    let low = 0;
    let high = elements.length - 1;
    while (low <= high) {
      const middle = (low + high) >> 1;
      const element = elements[middle];
      if (y < element.offsetTop) high = middle - 1;
      else if (y >= element.offsetTop + element.offsetHeight) low = middle + 1;
      else return element;
    }
    return null;
  }

  // The line element under the client point's height, or null below the last line.
  function lineAt(clientY) {
    const y = clientY - layer.getBoundingClientRect().top + memo.scrollTop;
    const slice = elementAt(content.children, y);
    return slice === null ? null : elementAt(slice.children, y - slice.offsetTop);
  }

  memo.addEventListener("mousemove", (event) => {
    const line = lineAt(event.clientY);
    const words = line === null ? "" :
      Array.from(line.matches(".sheet-mark") ? [line, ...line.querySelectorAll(".sheet-mark")] :
        line.querySelectorAll(".sheet-mark"), (mark) => mark.title).join("\n");
    if (words === "") {
      tip.hidden = true;
      return;
    }
    tip.textContent = words;
    tip.style.left = `${event.clientX + 12}px`;
    tip.style.top = `${event.clientY + 18}px`;
    tip.hidden = false;
  });
  memo.addEventListener("mouseleave", () => { tip.hidden = true; });
})();
