// The page on a phone: 390 × 844 CSS pixels, three device pixels each, a touch screen.
//   node phone_test.js --browser chromium|firefox --site DIR --quellor NATIVE --sheet FILE --artefacts DIR
// Does the whole road with taps (a pasted sheet, "ReSet", count 30000, "Iterating", user id and
// password, "Make e-mail") and compares the 18 lines and the labels with `quellor --solve` of the
// same inputs; checks the phone layout on every page at 360 and 390 pixels (no horizontal
// scroll, every button and tab at least 44 × 44, no text below 14 pixels, the Tab key's order),
// the picture's size on screens of several device pixel ratios, the read-out a tap on the
// picture shows and a tap elsewhere puts away, the error box, and that 1280 × 800 keeps the
// window's layout. Keeps screenshots of the road in the artefacts folder.
//
// Touch in the two browsers: Chromium takes the touch screen from the viewport's `hasTouch`
// (and with it a coarse pointer, which the phone layout asks for); Firefox from its preferences
// (page_driver.js's `touchScreen`), and it refuses the altitudeAngle that puppeteer's own taps
// carry, so there a tap is the same WebDriver BiDi touch action without it.
"use strict";

const assert = require("assert/strict");
const fs = require("fs");
const path = require("path");

const driver = require("./page_driver");
const { check, ready, setText, pasteSheet, waitRunDone, faultBoxText, work } = driver;

const o = driver.options(process.argv, ["site", "quellor", "sheet", "artefacts"]);
const siteUrl = driver.siteUrlOf(o.site);
fs.mkdirSync(o.artefacts, { recursive: true });

const kUser = "student 7";
const kPassword = "tajne heslo";
const kPhone = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
const kLeastTarget = 44; // CSS pixels, a button's or tab's least width and height
const kLeastText = 14; // CSS pixels, the least font size
const kPictureCells = 205;

// ---- taps -----------------------------------------------------------------------------------

async function tapAt(page, x, y) {
  const point = { x: Math.round(x), y: Math.round(y) };
  if (o.browser === "chromium") {
    await page.touchscreen.tap(point.x, point.y);
    return point;
  }
  await page.mainFrame().browsingContext.performActions([{
    type: "pointer", id: "finger", parameters: { pointerType: "touch" },
    actions: [{ type: "pointerMove", ...point }, { type: "pointerDown", button: 0 },
      { type: "pointerUp", button: 0 }],
  }]);
  return point;
}

// After the next frame's layout, and the size phone.js gives the picture in it (a resize
// observer's, between layout and paint).
function nextFrame(page) {
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// The element's box on screen, scrolled into the screen's middle first. Measured a frame after
// the scroll: Firefox snaps a scroll's fractional offset to device pixels by then.
async function scrolledBox(page, selector) {
  await page.$eval(selector, (element) => element.scrollIntoView({ block: "center", inline: "center" }));
  await nextFrame(page);
  return page.$eval(selector, (element) => {
    const r = element.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
}

// A tap in the middle of the element.
async function tap(page, selector) {
  const box = await scrolledBox(page, selector);
  await tapAt(page, box.left + box.width / 2, box.top + box.height / 2);
}

const tabSelector = (title) => `.tabbutton[aria-controls="${{
  Quellor: "TabSheet2", "COUL 1": "COUL1", "VANA 1": "VANA1", "KOAX 1": "KOAX1", "e-mail": "TabSheet1",
}[title]}"]`;

// ---- what the page shows --------------------------------------------------------------------

// The layout in force: phone.css's, or the window's.
const layoutOf = (page) => page.evaluate(() =>
  getComputedStyle(document.documentElement).getPropertyValue("--layout").trim());

// Everything on screen that falls short: buttons and tabs (the title bar's boxes too) below
// 44 × 44, texts below 14 pixels, how far the page scrolls sideways, and the elements that reach
// past the screen's sides (the page's body clips them, so they would not scroll but be cut) or
// a control past its page's sides.
function shortfalls(page) {
  return page.evaluate((leastTarget, leastText) => {
    const shown = (element) => element.getClientRects().length > 0 &&
      getComputedStyle(element).visibility === "visible";
    const name = (element) => element.id || element.textContent.trim() || element.className;
    const small = [];
    for (const element of document.querySelectorAll("button, [role=tab], .captionbox")) {
      if (!shown(element)) continue;
      const r = element.getBoundingClientRect();
      if (r.width < leastTarget || r.height < leastTarget) {
        small.push(`${name(element)} ${r.width.toFixed(1)} × ${r.height.toFixed(1)}`);
      }
    }
    const tiny = new Set();
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
      const parent = node.parentElement;
      if (node.textContent.trim() === "" || !shown(parent)) continue;
      const size = parseFloat(getComputedStyle(parent).fontSize);
      if (size < leastText) tiny.add(`${name(parent)} ${size}px`);
    }
    for (const field of document.querySelectorAll("input, textarea")) {
      const size = parseFloat(getComputedStyle(field).fontSize);
      if (shown(field) && size < leastText) tiny.add(`${field.id} ${size}px`);
    }
    // CSS pixels the page reaches past the screen's visible width (a scroll bar's excluded).
    const visible = Math.min(window.innerWidth, document.documentElement.clientWidth);
    const cut = [];
    for (const element of document.querySelectorAll("body *")) {
      if (!shown(element)) continue;
      const r = element.getBoundingClientRect();
      if (r.left < -0.5 || r.right > visible + 0.5) cut.push(`${name(element)} ${r.left.toFixed(1)}..${r.right.toFixed(1)}`);
    }
    for (const page of document.querySelectorAll(".page")) {
      if (!shown(page)) continue;
      const side = page.getBoundingClientRect();
      for (const control of page.children) {
        const r = control.getBoundingClientRect();
        if (shown(control) && (r.left < side.left - 0.5 || r.right > side.right + 0.5)) {
          cut.push(`${name(control)} ${r.left.toFixed(1)}..${r.right.toFixed(1)} in ${page.id} ${side.left.toFixed(1)}..${side.right.toFixed(1)}`);
        }
      }
    }
    return {
      small, tiny: [...tiny], cut,
      sideways: Math.max(0, document.scrollingElement.scrollWidth - visible),
    };
  }, kLeastTarget, kLeastText);
}

// The picture's CSS width and the room its column gives it (the column's content less the
// frame), in CSS pixels, and the device pixel ratio.
function pictureFit(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("pb_vana");
    const panel = canvas.parentElement;
    const column = getComputedStyle(panel.parentElement);
    const room = panel.parentElement.clientWidth - parseFloat(column.paddingLeft) -
      parseFloat(column.paddingRight) - (panel.offsetWidth - panel.clientWidth);
    const style = getComputedStyle(canvas);
    return {
      width: canvas.getBoundingClientRect().width, height: canvas.getBoundingClientRect().height,
      room, ratio: window.devicePixelRatio, screen: window.innerWidth, rendering: style.imageRendering,
    };
  });
}

// ---- the road -------------------------------------------------------------------------------

async function main() {
  const sheet = fs.readFileSync(o.sheet, "utf8").replace(/\r\n/g, "\n").replace(/\n$/, "");
  const browser = await driver.launch(o.browser, { touchScreen: true });
  const page = await browser.newPage();
  const pageErrors = [];
  page.on("pageerror", (error) => pageErrors.push(error.message));
  await page.setViewport(kPhone);
  await page.goto(siteUrl + "index.html");
  await ready(page);

  await check("390 × 844 with a touch screen: the phone layout, the window not scaled", async () => {
    assert.equal(await layoutOf(page), "phone");
    const state = await page.evaluate(() => ({
      transform: getComputedStyle(document.getElementById("screen")).transform,
      bodyHeight: document.body.style.height,
      windowWidth: document.getElementById("Form1").getBoundingClientRect().width,
      clientWidth: document.documentElement.clientWidth,
    }));
    assert.deepEqual({ transform: state.transform, bodyHeight: state.bodyHeight },
      { transform: "none", bodyHeight: "" });
    assert.equal(state.windowWidth, state.clientWidth, "the window is as wide as the screen");
  });

  let pageLines = [];
  let pageLabels = [];
  await check("the whole road by taps: sheet, ReSet, 30000, Iterating, user id and password, Make e-mail", async () => {
    await tap(page, "#m_VanaSource");
    await pasteSheet(page, sheet);
    await tap(page, "#cb_Reset");
    await page.waitForFunction(() => !document.getElementById("cb_Continue").disabled);
    await tap(page, "#e_IterCount");
    await setText(page, "e_IterCount", "30000");
    await tap(page, "#cb_Continue");
    await page.waitForFunction(() =>
      document.getElementById("l_IterCount").textContent === "Poc.Iteraci = 30000", { timeout: 600000 });
    await waitRunDone(page);
    pageLabels = await page.evaluate(() => [document.getElementById("l_IterCount").textContent,
      document.getElementById("l_MaxDelta").textContent]);
    await page.screenshot({ path: path.join(o.artefacts, "phone-vana1.png"), fullPage: true });
    await tap(page, tabSelector("Quellor"));
    await tap(page, "#e_userid");
    await setText(page, "e_userid", kUser);
    await tap(page, "#e_password");
    await setText(page, "e_password", kPassword);
    await tap(page, tabSelector("VANA 1")); // the answer is the page's in front
    await tap(page, "#cd_Evalute");
    await page.waitForFunction(() => document.getElementById("email").value !== "");
    pageLines = (await page.$eval("#email", (memo) => memo.value)).split("\n");
    assert.equal(await page.$eval('.tabbutton[aria-selected="true"]', (t) => t.textContent), "e-mail");
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({ path: path.join(o.artefacts, "phone.png"), fullPage: true });
  });

  const passwordFile = path.join(work, "password");
  fs.writeFileSync(passwordFile, kPassword + "\n");
  const native = driver.solveNative(o.quellor, [o.sheet, "--runs", "1", "--count", "30000",
    "--user", kUser, "--password-file", passwordFile]);

  await check("the 18 lines and the labels equal quellor --solve's", async () => {
    assert.equal(native.status, 0, native.stderr);
    assert.equal(pageLines.length, 18, pageLines.join("\n"));
    assert.deepEqual(pageLines, native.stdout.replace(/\n$/, "").split("\n"));
    assert.deepEqual(pageLabels, native.stderr.replace(/\n$/, "").split("\n"));
  });

  // Each page in front in turn, at both widths: what a phone's user can reach.
  const pagesInFront = ["Quellor", "COUL 1", "VANA 1", "KOAX 1", "e-mail"];
  for (const width of [360, 390]) {
    await page.setViewport({ ...kPhone, width });
    for (const title of pagesInFront) {
      await check(`${width} px wide, ${title} in front: no sideways scroll, targets of 44 × 44, text of 14 px`, async () => {
        await tap(page, tabSelector(title));
        await nextFrame(page);
        assert.equal(await layoutOf(page), "phone");
        assert.deepEqual(await shortfalls(page), { small: [], tiny: [], cut: [], sideways: 0 });
      });
    }
  }
  await page.setViewport(kPhone);

  await check("the phone layout keeps the Tab key's order: the tab row, the page's controls, Make e-mail, End", async () => {
    await tap(page, tabSelector("VANA 1"));
    await page.focus(tabSelector("VANA 1"));
    const order = [];
    for (let i = 0; i < 6; ++i) {
      await page.keyboard.press("Tab");
      order.push(await page.evaluate(() => document.activeElement.id || document.activeElement.textContent));
    }
    assert.deepEqual(order, ["cb_Reset", "cb_Continue", "m_VanaSource", "e_IterCount", "cd_Evalute", "cb_end"]);
  });

  // The picture as wide as its column allows in whole device pixels per cell; on a screen of one
  // device pixel per CSS pixel a whole number would leave the column half empty, so it fills it.
  const screens = [
    { name: "390 × 844 at 3 device pixels: 5 per cell", viewport: kPhone, crisp: true },
    { name: "360 × 740 at 2 device pixels: 3 per cell", viewport: { ...kPhone, width: 360, height: 740, deviceScaleFactor: 2 }, crisp: true },
    { name: "412 × 915 at 2.625 device pixels: 4 per cell", viewport: { ...kPhone, width: 412, height: 915, deviceScaleFactor: 2.625 }, crisp: true },
    { name: "360 × 640 at 1 device pixel: the column filled", viewport: { ...kPhone, width: 360, height: 640, deviceScaleFactor: 1 }, crisp: false },
  ];
  for (const screen of screens) {
    await check(`the picture on a screen of ${screen.name}`, async () => {
      await page.setViewport(screen.viewport);
      await tap(page, tabSelector("VANA 1"));
      await page.waitForFunction((ratio) => window.devicePixelRatio === ratio, { timeout: 5000 },
        screen.viewport.deviceScaleFactor);
      await nextFrame(page);
      const fit = await pictureFit(page);
      assert.ok(["pixelated", "crisp-edges"].includes(fit.rendering), fit.rendering);
      assert.ok(Math.abs(fit.height - fit.width) < 0.01, `square: ${fit.width} × ${fit.height}`);
      assert.ok(fit.room >= fit.screen - 48, `a column of ${fit.room} on a screen of ${fit.screen}`);
      assert.ok(fit.width <= fit.room, `${fit.width} fits in ${fit.room}`);
      const devicePixels = fit.width * fit.ratio;
      const perCell = Math.round(devicePixels / kPictureCells);
      if (screen.crisp) {
        // Layout rounds to 1/64 of a CSS pixel: within half a device pixel of the whole number.
        assert.ok(Math.abs(devicePixels - perCell * kPictureCells) < 0.5,
          `${devicePixels} device pixels are not ${perCell} per cell`);
        assert.ok(((perCell + 1) * kPictureCells) / fit.ratio > fit.room,
          `${perCell + 1} device pixels per cell would fit in ${fit.room}`);
      } else {
        assert.ok(fit.width > fit.room - 1, `${fit.width} fills ${fit.room}`);
      }
    });
  }
  await page.setViewport(kPhone);

  // A tap in the middle of the cell (cell, row), and the read-out it shows. The cells are 1.67
  // CSS pixels wide here: a tap's whole pixel stays inside.
  async function tapCell(cell, row) {
    const box = await scrolledBox(page, "#pb_vana");
    const scale = box.width / kPictureCells;
    const point = await tapAt(page, box.left + (cell + 0.5) * scale, box.top + (row + 0.5) * scale);
    await page.waitForFunction((prefix) => {
      const tip = document.getElementById("pb_vana_tip");
      return !tip.hidden && tip.textContent.startsWith(prefix);
    }, { timeout: 10000 }, `Cell (${cell}, ${row})`).catch(async (error) => {
      const shown = await page.$eval("#pb_vana_tip", (t) => `${t.hidden ? "hidden" : "shown"} "${t.textContent}"`);
      throw new Error(`a tap at ${point.x}, ${point.y} on cell (${cell}, ${row}): the read-out ${shown}; ${error.message}`);
    });
    const tip = await page.$eval("#pb_vana_tip", (element) => {
      const r = element.getBoundingClientRect();
      return { text: element.textContent, left: r.left, right: r.right, top: r.top, bottom: r.bottom,
        screenWidth: document.documentElement.clientWidth, screenHeight: document.documentElement.clientHeight };
    });
    return { point, cell, row, tip };
  }

  let tappedText = "";
  const tapRows = [
    { name: "the corner cell: fixed at 0 V", cell: [0, 0], text: /^Cell \(0, 0\): 0\.000000 V, fixed$/ },
    { name: "a cell in the middle: free", cell: [100, 100], text: /^Cell \(100, 100\): -?[0-9]+\.[0-9]{6} V, free$/ },
    { name: "a cell by the right wall: the read-out stays on the screen", cell: [198, 120],
      text: /^Cell \(198, 120\): -?[0-9]+\.[0-9]{6} V, free$/ },
  ];
  for (const row of tapRows) {
    await check(`a tap on the picture shows the read-out: ${row.name}`, async () => {
      await tap(page, tabSelector("VANA 1"));
      const { point, tip } = await tapCell(...row.cell);
      assert.match(tip.text, row.text);
      assert.ok(tip.left >= 0 && tip.right <= tip.screenWidth, `across ${tip.left}..${tip.right}`);
      assert.ok(tip.top >= 0 && tip.bottom <= tip.screenHeight, `down ${tip.top}..${tip.bottom}`);
      assert.ok(tip.bottom <= point.y, "above the finger");
      assert.ok(parseFloat(await page.$eval("#pb_vana_tip", (t) => getComputedStyle(t).fontSize)) >= kLeastText);
      if (row.cell[0] === 100) tappedText = tip.text;
    });
  }

  await check("a tap elsewhere puts the read-out away", async () => {
    await tapCell(100, 100);
    await tap(page, "#Label6");
    await page.waitForFunction(() => document.getElementById("pb_vana_tip").hidden, { timeout: 5000 });
  });

  await check("the error box on the phone: its text of 14 px, OK 44 × 44, on the screen", async () => {
    await tap(page, "#cb_end");
    await ready(page);
    await tap(page, "#m_VanaSource");
    await pasteSheet(page, sheet.replace(/^A = .*$/m, "A = 0[m]"));
    await tap(page, "#cb_Reset");
    assert.equal(await faultBoxText(page), "Floating point division by zero.");
    const box = await page.evaluate(() => {
      const r = document.getElementById("faultbox").getBoundingClientRect();
      return { left: r.left, right: r.right, screenWidth: document.documentElement.clientWidth };
    });
    assert.ok(box.left >= 0 && box.right <= box.screenWidth, `across ${box.left}..${box.right}`);
    assert.deepEqual(await shortfalls(page), { small: [], tiny: [], cut: [], sideways: 0 });
    await tap(page, "#faultbox_ok");
    await page.waitForFunction(() => !document.getElementById("faultbox").open, { timeout: 5000 });
  });

  // Wider: the window as window.css places it, the phone's sizes nowhere, on the same page (the
  // touch screen still on) and on a page with the browser's default pointer.
  const wide = { width: 1280, height: 800 };
  const windowLayout = async (onPage) => onPage.evaluate(() => {
    const client = document.getElementById("client").getBoundingClientRect();
    const box = (id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return [r.left - client.left, r.top - client.top, r.width, r.height];
    };
    const form = document.getElementById("Form1").getBoundingClientRect();
    return {
      layout: getComputedStyle(document.documentElement).getPropertyValue("--layout").trim(),
      window: [form.width, form.height], tab: box("tab"), mail: box("cd_Evalute"),
      bar: box("bp_state"), picture: box("pb_vana"), sheet: box("m_VanaSource"),
      reset: box("cb_Reset"), count: box("e_IterCount"),
      pictureSize: document.getElementById("pb_vana").style.getPropertyValue("--picture-size"),
      transform: document.getElementById("screen").style.transform,
      font: getComputedStyle(document.getElementById("Form1")).fontSize,
    };
  });
  const kWindow = {
    layout: "", window: [554, 408], tab: [8, 48, 529, 289], mail: [272, 344, 83, 25],
    bar: [18, 348, 241, 16], picture: [12 + 10, 72 + 10, 205, 205], sheet: [12 + 224, 72 + 8, 289, 209],
    reset: [12 + 9, 72 + 224, 65, 23], count: [12 + 153, 72 + 224, 65, 23],
    pictureSize: "", transform: "", font: "11px",
  };

  await check("1280 × 800 on the phone's page: the window's layout, no phone style", async () => {
    await tap(page, "#cb_end");
    await ready(page);
    await page.setViewport({ ...kPhone, ...wide, isMobile: false, deviceScaleFactor: 1 });
    await page.waitForFunction(() => window.innerWidth === 1280);
    await ready(page);
    assert.deepEqual(await windowLayout(page), kWindow);
  });

  await check("1280 × 800 with the browser's own pointer: the window's layout, no phone style", async () => {
    const other = await browser.newPage();
    try {
      await other.setViewport(wide);
      await other.goto(siteUrl + "index.html");
      await ready(other);
      assert.deepEqual(await windowLayout(other), kWindow);
    } finally {
      await other.close();
    }
  });

  await check("the mouse over the picture gives the read-out a tap gave for that cell", async () => {
    // The road's field again, for the text of the cell tapped above.
    await page.click("#cb_Reset");
    await page.waitForFunction(() => !document.getElementById("cb_Continue").disabled);
    await setText(page, "e_IterCount", "30000");
    await page.click("#cb_Continue");
    await page.waitForFunction(() => document.getElementById("l_IterCount").textContent === "Poc.Iteraci = 30000",
      { timeout: 600000 });
    await waitRunDone(page);
    assert.match(tappedText, /^Cell \(/);
    const [, cell, row] = tappedText.match(/^Cell \(([0-9]+), ([0-9]+)\)/).map(Number);
    const box = await page.$eval("#pb_vana", (canvas) => {
      const r = canvas.getBoundingClientRect();
      return { left: r.left, top: r.top };
    });
    // One CSS pixel a cell here; a whole pixel inside the cell, as WebDriver BiDi moves by those.
    const point = { x: Math.ceil(box.left + cell), y: Math.ceil(box.top + row) };
    await page.mouse.move(point.x, point.y);
    await page.waitForFunction((prefix) => document.getElementById("pb_vana_tip").textContent.startsWith(prefix),
      { timeout: 10000 }, `Cell (${cell}, ${row})`).catch(async (error) => {
      const shown = await page.$eval("#pb_vana_tip", (t) => `${t.hidden ? "hidden" : "shown"} "${t.textContent}"`);
      throw new Error(`the mouse at ${point.x}, ${point.y} (the picture at ${box.left}, ${box.top}): the read-out ${shown}; ${error.message}`);
    });
    assert.equal(await page.$eval("#pb_vana_tip", (t) => t.textContent), tappedText);
  });

  // Firefox reports its policy's refusal of the core's first way of loading its code (a data:
  // address, connect-src 'none'), on any screen; the core then loads it another way.
  await check("no error in the page", async () => {
    assert.deepEqual(pageErrors.filter((message) => !message.startsWith("Content-Security-Policy") ||
      !message.includes("(connect-src) at data:application/octet-stream")), []);
  });

  await browser.close();
  console.log(`Screenshots: ${path.join(o.artefacts, "phone.png")}, ${path.join(o.artefacts, "phone-vana1.png")}`);
}

driver.run(main);
