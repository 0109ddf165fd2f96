// The page's window against the window's form, in Debian's chromium or firefox-esr, headless:
//   node page_matches_form.js --browser chromium|firefox --site DIR --ui main/form1.ui --version 0.150
// Reads main/form1.ui itself (the browser's XML parser, not the page's renderer) and demands of
// every control of the form: the page's element with the control's name, at the control's place
// (pixels from its parent's top-left corner) and size, with its text, font and start state; the
// tab row's titles and the page in front; the Tab key's order over the form's tab stops.
"use strict";

const assert = require("assert/strict");
const fs = require("fs");
const path = require("path");
const { pathToFileURL } = require("url");

const driver = require("./page_driver");

const o = driver.options(process.argv, ["site", "ui", "version"]);

// A label that sizes itself to its text is as wide as its text in the page's face, which is not
// the face the form was designed in, and the designed widths are the original faces' rendering:
// measured in Chromium and Firefox alike, the two titles are 7.3 % narrower (242 against 261
// pixels), the other labels 2 to 4 % wider (Label6 500 against 487). Its place and height (the
// line's) are exact.
const kAutoSizeWidthTolerance = 0.08; // of the form's width

// The page's faces for the form's designed ones (the window picks the same: main/window_fonts.cpp).
const kFaces = {
  "MS Sans Serif": "Quellor Sans",
  "Times New Roman": "Quellor Serif",
  Fixedsys: "Quellor Mono",
};

// Runs in the browser: the form's controls, each with its parent, box, text, font and state as
// the form says, and the page's element as the page shows it.
function readFormAndPage({ ui, version }) {
  const form = new DOMParser().parseFromString(ui, "application/xml");
  if (form.querySelector("parsererror")) throw new Error("main/form1.ui is not well-formed");
  const own = (widget, name) => Array.from(widget.children)
    .find((child) => child.tagName === "property" && child.getAttribute("name") === name);
  const value = (widget, name) => {
    const property = own(widget, name);
    return property ? property.firstElementChild.textContent : undefined;
  };
  const rect = (widget) => {
    const property = own(widget, "geometry");
    if (!property) return null;
    return ["x", "y", "width", "height"].map((k) => Number(property.querySelector(k).textContent));
  };
  const text = (s) => (s === undefined ? undefined : s.replace("@PROJECT_VERSION@", version));
  const shown = (element) => {
    const r = element.getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  };

  const controls = [];
  // The font a control shows: its own, else its parent's, as fonts propagate in the window.
  const visit = (widget, parentElement, inherited, inLayout) => {
    const name = widget.getAttribute("name");
    // The window's scroll area shows its client widget at its corner; the page never scrolls it.
    if (widget.getAttribute("class") === "QScrollArea") {
      for (const child of widget.children) if (child.tagName === "widget") visit(child, parentElement, inherited, false);
      return;
    }
    const face = value(widget, "fontFace");
    const font = face ? { face, pixels: Number(value(widget, "fontPixels")) } : inherited;
    const element = document.getElementById(name);
    const tabPage = widget.parentElement.getAttribute("class") === "QTabWidget";
    const entry = {
      name, kind: widget.getAttribute("class"), form: rect(widget), inLayout, tabPage,
      autoSize: value(widget, "autoSize") === "true", font,
      text: text(value(widget, "text") ?? value(widget, "title")),
      enabled: value(widget, "enabled") !== "false",
      password: value(widget, "echoMode") === "QLineEdit::Password",
      currentIndex: value(widget, "currentIndex"), maximum: value(widget, "maximum"),
      progress: value(widget, "value"), present: element !== null,
    };
    controls.push(entry);
    if (element === null) return;
    // A page of a page control lies in front or not; its box is the page control's client area.
    if (tabPage) {
      entry.wasHidden = !element.checkVisibility();
      element.hidden = false;
    }
    const box = shown(element);
    const parentBox = parentElement ? shown(parentElement) : [0, 0, 0, 0];
    entry.page = [box[0] - parentBox[0], box[1] - parentBox[1], box[2], box[3]];
    entry.parentSize = parentBox.slice(2);
    const style = getComputedStyle(element);
    entry.pageFont = { family: style.fontFamily.split(",")[0].replace(/"/g, "").trim(),
      pixels: parseFloat(style.fontSize) };
    entry.pageText = ({
      QLabel: () => element.textContent, QPushButton: () => element.textContent,
      QLineEdit: () => element.value, QGroupBox: () => element.querySelector("legend").textContent,
    }[entry.kind] || (() => undefined))();
    entry.pageDisabled = element.disabled === true;
    entry.pageType = element.type;
    entry.pageProgress = [element.getAttribute("aria-valuenow"), element.getAttribute("aria-valuemax")];
    if (entry.kind === "QTabWidget") {
      entry.titles = Array.from(widget.children).filter((c) => c.tagName === "widget")
        .map((page) => page.querySelector("attribute[name='title'] > string").textContent);
      entry.pageTitles = Array.from(element.querySelectorAll(".tabbutton"), (b) => b.textContent);
      entry.pageFront = Array.from(element.querySelectorAll(".tabbutton"))
        .findIndex((b) => b.getAttribute("aria-selected") === "true");
    }
    for (const child of widget.children) {
      if (child.tagName === "widget") visit(child, element, font, false);
      if (child.tagName === "layout") {
        for (const item of child.querySelectorAll(":scope > item > widget")) visit(item, element, font, true);
      }
    }
  };
  // The window: its outer box is the form's size; the scroll area's client widget is the client.
  const window = form.querySelector("ui > widget");
  visit(window, null, null, false);
  const tabStops = Array.from(form.querySelectorAll("tabstops > tabstop"), (t) => t.textContent);
  return { controls, tabStops };
}

async function main() {
  const ui = fs.readFileSync(o.ui, "utf8");
  const browser = await driver.launch(o.browser);
  try {
    await checkPage(browser, ui);
  } finally {
    await browser.close();
    fs.rmSync(driver.work, { recursive: true, force: true });
  }
}

async function checkPage(browser, ui) {
  const page = await browser.newPage();
  await page.setViewport({ width: 600, height: 460 });
  await page.goto(pathToFileURL(path.resolve(o.site, "index.html")).href);
  await page.waitForFunction(() => document.body.dataset.ready === "true", { timeout: 30000 });

  const failures = [];
  const expect = (what, body) => {
    try {
      body();
    } catch (error) {
      failures.push(`${what}: ${error.message.split("\n").slice(0, 6).join(" ")}`);
    }
  };

  // The Tab key first (the boxes are read with every page shown), page by page: from the tab
  // row over the stops that the page in front shows, to End, back to the tab row.
  const pageCount = await page.$$eval(".tabbutton", (tabs) => tabs.length);
  const order = [];
  for (let index = 0; index < pageCount; ++index) {
    await page.$$eval(".tabbutton", (tabs, i) => tabs[i].click(), index);
    await page.focus(".tabbutton[aria-selected='true']");
    const seen = [];
    for (let press = 0; press < 20; ++press) {
      await page.keyboard.press("Tab");
      const id = await page.evaluate(() => (document.activeElement.classList.contains("tabbutton")
        ? "(tab row)" : document.activeElement.id));
      seen.push(id);
      if (id === "(tab row)") break;
    }
    order.push(seen);
  }
  await page.$$eval(".tabbutton", (tabs, i) => tabs[i].click(), 2);

  // The start state is the markup's: read it after the tool was started anew.
  await page.click("#cb_end");
  await page.waitForFunction(() => document.body.dataset.ready === "true", { timeout: 30000 });
  const { controls, tabStops: stops } = await page.evaluate(readFormAndPage, { ui, version: o.version });

  for (const control of controls) {
    const what = `${control.name} (${control.kind})`;
    expect(`${what}: an element with its name`, () => assert.ok(control.present));
    if (!control.present) continue;
    if (control.name === "Form1") {
      expect(`${what}: the window's outer size`, () => assert.deepEqual(control.page.slice(2), control.form.slice(2)));
    } else if (control.tabPage) {
      // A page's box is the page control's, less its frame: nothing in the form to hold it to.
    } else if (control.inLayout) {
      expect(`${what}: fills its page`, () => assert.deepEqual(control.page, [0, 0, ...control.parentSize]));
    } else if (control.name === "client") {
      expect(`${what}: the client area's size`, () => assert.deepEqual(control.page.slice(2), control.form.slice(2)));
    } else if (control.autoSize) {
      expect(`${what}: place and height`, () => assert.deepEqual(
        [control.page[0], control.page[1], control.page[3]], [control.form[0], control.form[1], control.form[3]]));
      expect(`${what}: width within ${kAutoSizeWidthTolerance * 100} % of the form's`, () => assert.ok(
        Math.abs(control.page[2] - control.form[2]) <= kAutoSizeWidthTolerance * control.form[2],
        `${control.page[2]} against ${control.form[2]}`));
    } else {
      expect(`${what}: place and size`, () => assert.deepEqual(control.page, control.form));
    }
    if (control.font && control.kind !== "QWidget" && control.kind !== "QScrollArea" && control.kind !== "QFrame") {
      expect(`${what}: font`, () => assert.deepEqual(control.pageFont,
        { family: kFaces[control.font.face], pixels: control.font.pixels }));
    }
    if (control.text !== undefined && control.kind !== "QWidget") {
      expect(`${what}: text`, () => assert.equal(control.pageText, control.text));
    }
    if (["QPushButton", "QLineEdit", "QPlainTextEdit"].includes(control.kind)) {
      expect(`${what}: enabled at start`, () => assert.equal(!control.pageDisabled, control.enabled));
    }
    if (control.kind === "QLineEdit") {
      expect(`${what}: masked or plain`, () => assert.equal(control.pageType, control.password ? "password" : "text"));
    }
    if (control.kind === "QProgressBar") {
      expect(`${what}: start value and maximum`, () => assert.deepEqual(control.pageProgress, [control.progress ?? "0", control.maximum ?? "100"]));
    }
    if (control.kind === "QTabWidget") {
      expect(`${what}: the tab row's titles`, () => assert.deepEqual(control.pageTitles, control.titles));
      expect(`${what}: the page in front`, () => assert.equal(control.pageFront, Number(control.currentIndex ?? 0)));
    }
  }
  const fronts = controls.filter((c) => c.tabPage);
  const front = controls.find((c) => c.kind === "QTabWidget");
  expect("only the page in front shows", () => assert.deepEqual(
    fronts.filter((c) => !c.wasHidden).map((c) => c.name), [fronts[Number(front.currentIndex ?? 0)].name]));

  // The expected order: the form's tab stops that the page in front shows and that take the
  // focus (enabled at start), then the tab row again.
  const pageOf = new Map();
  for (const control of controls) if (control.tabPage) pageOf.set(control.name, control);
  const onPage = await page.evaluate((names) => {
    const result = {};
    for (const name of names) {
      const element = document.getElementById(name);
      const pageElement = element && element.closest(".page");
      result[name] = { page: pageElement ? pageElement.id : null, enabled: element ? !element.disabled : false };
    }
    return result;
  }, stops);
  const pageNames = fronts.map((c) => c.name);
  for (let index = 0; index < pageCount; ++index) {
    const expected = stops.filter((name) => onPage[name].enabled &&
      (onPage[name].page === null || onPage[name].page === pageNames[index]));
    expect(`tab order with page ${fronts[index].name} in front`,
      () => assert.deepEqual(order[index], [...expected, "(tab row)"]));
  }

  for (const failure of failures) console.log(`FAILED  ${failure}`);
  console.log(`${controls.length} controls of the form checked, ${failures.length} failures`);
  process.exitCode = failures.length > 0 ? 1 : 0;
}

main().catch((error) => {
  console.log(`FAILED: ${error.stack || error}`);
  process.exitCode = 1;
});
