// The page's additions beside the window, in Chromium and in Firefox:
//   node large_view_test.js --browser chromium|firefox --site DIR --quellor NATIVE --sheet FILE
//                           --artefacts DIR
// The large view (opened from its button, from the picture's context menu with the mouse and
// from the keyboard; its whole-number scale and its enlarged cells against the small picture;
// the marks' texts against `quellor --solve`'s answer, with decimal commas in a Czech locale
// (Chromium), following a run while open; the status line after set-ups and runs and
// "settled" once a run changes nothing, which the picture's description repeats; its colour
// scale; "Save image…" as a PNG download of the view's pixels), "Copy answer" (the 18 lines and a
// final newline on the clipboard, nothing on an empty memo, the memo selected where the clipboard
// is missing or refused), and the memo that shows all 18 lines.
//
// Downloads: Chromium saves into a folder of the test's; WebDriver BiDi (Firefox) sets no
// download folder, so there the PNG is taken from the blob that the page hands to its download
// link. The clipboard: Chromium's is read back with the permission granted; where the browser
// refuses the page its clipboard (Firefox), navigator.clipboard.writeText is replaced by one that
// keeps its argument.
"use strict";

const assert = require("assert/strict");
const fs = require("fs");
const path = require("path");

const driver = require("./page_driver");
const { check, ready, setText, clickTab, waitRunDone, restart, canvasPixels, pngPixels, countDifferent, work } =
  driver;

const o = driver.options(process.argv, ["site", "quellor", "sheet", "artefacts"]);
const siteUrl = driver.siteUrlOf(o.site);
fs.mkdirSync(o.artefacts, { recursive: true });

const kSize = 205;
const kSettled = " \u00b7 settled: further runs change nothing";
// The default sheet's electrodes, Fi1..Fi4 in the general form (readout/view_marks.h).
const kElectrodeMarks = ["E1: 8 V", "E2: 1 V", "E3: 10 V", "E4: 3 V"];
// The default sheet's answer after a set-up and one run of 300.
const nativeAnswer = driver.solveNative(o.quellor, [o.sheet, "--runs", "1", "--count", "300"]);

async function run(page, count) {
  await setText(page, "e_IterCount", count);
  await page.click("#cb_Continue");
  await waitRunDone(page);
}

async function reset(page) {
  await page.click("#cb_Reset");
  await page.waitForFunction(() => !document.getElementById("cb_Continue").disabled);
}

async function viewState(page) {
  return page.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    const described = $("pb_vana").getAttribute("aria-describedby");
    return {
      open: $("large_view").open,
      scale: Number($("large_view").dataset.scale),
      status: $("large_view_status").textContent,
      description: described === null ? null : $(described).textContent,
      marks: Array.from($("large_view_marks_list").children, (item) => item.textContent),
      focus: document.activeElement ? document.activeElement.id : "",
    };
  });
}

// Whether the window's bottom lies below the page's body, or the body scrolls.
async function wholeWindow(page) {
  return page.evaluate(() => ({
    cut: document.getElementById("Form1").getBoundingClientRect().bottom > document.body.getBoundingClientRect().bottom,
    scrolls: document.body.scrollHeight > document.body.clientHeight,
  }));
}

// Presses the keys together. WebDriver BiDi has no menu key: in Firefox the picture gets the key's
// events made by the page instead.
async function pressKeys(page, keys) {
  if (o.browser === "firefox" && keys.includes("ContextMenu")) {
    await page.$eval("#pb_vana", (picture) => {
      for (const type of ["keydown", "keyup"]) {
        picture.dispatchEvent(new KeyboardEvent(type, { key: "ContextMenu", code: "ContextMenu", bubbles: true, cancelable: true }));
      }
    });
    return;
  }
  for (const key of keys) await page.keyboard.down(key);
  for (const key of [...keys].reverse()) await page.keyboard.up(key);
}

// The view shows what the worker answered for the latest question.
async function waitViewShown(page) {
  await page.waitForFunction(() => {
    const view = document.getElementById("large_view");
    const field = document.getElementById("large_view_field");
    return view.open && view.dataset.scale !== undefined && field.width === 205 * Number(view.dataset.scale) &&
      field.getBoundingClientRect().width * window.devicePixelRatio === field.width;
  }, { timeout: 30000 });
}

async function closeWithButton(page) {
  await page.click("#large_view_close");
  await page.waitForFunction(() => !document.getElementById("large_view").open, { timeout: 5000 });
}

async function closeWithEscape(page) {
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => !document.getElementById("large_view").open, { timeout: 5000 });
}

// Every device pixel of the enlarged picture against the small picture's cell under it.
async function enlargedAgainstSmall(page) {
  return page.evaluate((size) => {
    const small = document.getElementById("pb_vana").getContext("2d").getImageData(0, 0, size, size).data;
    const field = document.getElementById("large_view_field");
    const scale = Number(document.getElementById("large_view").dataset.scale);
    const large = field.getContext("2d").getImageData(0, 0, field.width, field.height).data;
    let different = 0;
    let first = null;
    for (let y = 0; y < field.height; ++y) {
      for (let x = 0; x < field.width; ++x) {
        const l = 4 * (y * field.width + x);
        const s = 4 * (Math.floor(y / scale) * size + Math.floor(x / scale));
        if (large[l] !== small[s] || large[l + 1] !== small[s + 1] || large[l + 2] !== small[s + 2]) {
          ++different;
          if (first === null) first = [x, y];
        }
      }
    }
    const ratio = window.devicePixelRatio;
    const box = field.getBoundingClientRect();
    return {
      scale, width: field.width, height: field.height, different, first,
      deviceWidth: box.width * ratio, deviceHeight: box.height * ratio,
    };
  }, kSize);
}

// The view's picture as shown: the enlarged field with its marks drawn over it.
async function shownView(page) {
  return page.evaluate(() => {
    const field = document.getElementById("large_view_field");
    const canvas = document.createElement("canvas");
    canvas.width = field.width;
    canvas.height = field.height;
    const context = canvas.getContext("2d");
    context.drawImage(field, 0, 0);
    context.drawImage(document.getElementById("large_view_marks"), 0, 0);
    const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
    const fieldData = field.getContext("2d").getImageData(0, 0, field.width, field.height).data;
    const pixels = [];
    const fieldPixels = [];
    for (let i = 0; i < data.length; i += 4) {
      pixels.push((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      fieldPixels.push((fieldData[i] << 16) | (fieldData[i + 1] << 8) | fieldData[i + 2]);
    }
    return { width: canvas.width, height: canvas.height, pixels, fieldPixels };
  });
}

// Keeps each blob that the page makes a URL of, and the names its download links give.
async function catchDownloads(page) {
  await page.evaluate(() => {
    window.caughtBlobs = [];
    window.caughtDownloads = [];
    const createObjectURL = URL.createObjectURL.bind(URL);
    URL.createObjectURL = (blob) => {
      window.caughtBlobs.push(blob);
      return createObjectURL(blob);
    };
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function clickAndKeep() {
      window.caughtDownloads.push({ name: this.download, href: this.href });
      return click.call(this);
    };
  });
}

async function waitForFile(file, timeout) {
  const until = Date.now() + timeout;
  while (Date.now() < until) {
    if (fs.existsSync(file) && fs.statSync(file).size > 0) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`no download ${file} within ${timeout} ms`);
}

// Reads the clipboard back where the browser lets the page, else keeps what the page writes.
async function clipboardReader(browser, page) {
  if (o.browser === "chromium") {
    try {
      await browser.defaultBrowserContext().overridePermissions(siteUrl,
        ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
    } catch (error) {
      console.log(`note    the clipboard permission could not be granted: ${error.message}`);
    }
  }
  const readable = await page.evaluate(async () => {
    try {
      await navigator.clipboard.writeText("probe");
      return (await navigator.clipboard.readText()) === "probe";
    } catch {
      return false;
    }
  });
  if (!readable) {
    console.log("note    the browser refuses the page its clipboard: writeText is caught instead");
    await page.evaluate(() => {
      window.caughtClipboard = null;
      navigator.clipboard.writeText = async (text) => { window.caughtClipboard = text; };
      navigator.clipboard.readText = async () => window.caughtClipboard;
    });
  }
  return {
    read: () => page.evaluate(() => navigator.clipboard.readText()),
    write: (text) => page.evaluate((t) => navigator.clipboard.writeText(t), text),
  };
}

async function main() {
  const browser = await driver.launch(o.browser);
  try {
    await checkPage(browser);
    await checkCzechMarks(browser);
  } finally {
    await browser.close();
  }
}

// The marks' potentials with the decimal separator of the page's locale, set for the page in
// Chromium (its Intl takes no --lang). Firefox without a Czech language pack keeps its English
// locale whatever its preferences say: there the check is left out, with a note.
async function checkCzechMarks(browser) {
  if (o.browser === "firefox") {
    console.log("note    Firefox gives the page no Czech locale here: the decimal commas are Chromium's check");
    return;
  }
  await check("a Czech browser locale: the marks' potentials with decimal commas", async () => {
    const page = await browser.newPage();
    const session = await page.createCDPSession();
    await session.send("Emulation.setLocaleOverride", { locale: "cs-CZ" });
    await page.setViewport({ width: 1400, height: 900 });
    await page.goto(siteUrl + "index.html");
    await ready(page);
    assert.equal(await page.evaluate(() => (1.5).toLocaleString()), "1,5", "the page's locale is Czech");
    await reset(page);
    await run(page, "300");
    await page.click("#open_large_view");
    await waitViewShown(page);
    const { marks } = await viewState(page);
    const probes = nativeAnswer.stdout.split("\n").slice(7, 17)
      .map((line, k) => `${10 + k}: ${Number(line).toFixed(6).replace(".", ",")} V`);
    assert.deepEqual(marks, [...kElectrodeMarks, ...probes]);
    // A run while open: the marks follow, with commas still.
    await run(page, "300");
    await page.waitForFunction((first) => document.getElementById("large_view_marks_list").children[4].textContent !== first,
      { timeout: 10000 }, marks[4]);
    const after = (await viewState(page)).marks;
    assert.ok(after.slice(4).every((text) => /^1[0-9]: -?[0-9]+,[0-9]{6} V$/.test(text)), after.join(" | "));
  });
}

async function checkPage(browser) {
  const page = await browser.newPage();
  const pageErrors = [];
  page.on("pageerror", (error) => pageErrors.push(error.message));
  // The reload guard's question, once there is work to lose: leave.
  page.on("dialog", (dialog) => dialog.accept());
  await page.setViewport({ width: 1400, height: 900 });
  await page.goto(siteUrl + "index.html");
  await ready(page);

  await check("Open large view… lies beside the window and first in the Tab key's order", async () => {
    const boxes = await page.evaluate(() => {
      const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
      return { button: box("open_large_view"), window: box("Form1"), text: document.getElementById("open_large_view").textContent };
    });
    assert.equal(boxes.text, "Open large view\u2026");
    const overlaps = boxes.button.left < boxes.window.right && boxes.button.right > boxes.window.left &&
      boxes.button.top < boxes.window.bottom && boxes.button.bottom > boxes.window.top;
    assert.ok(!overlaps, `the button ${JSON.stringify(boxes.button)} lies on the window ${JSON.stringify(boxes.window)}`);
    assert.deepEqual(await wholeWindow(page), { cut: false, scrolls: false });
    // A click on the page's top left corner starts the Tab key's walk at the document's start.
    await page.mouse.click(2, 2);
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement.id), "open_large_view");
  });

  await check("before a set-up: the view and the picture's description say so", async () => {
    await page.click("#open_large_view");
    await waitViewShown(page);
    const state = await viewState(page);
    assert.equal(state.status, "No set-up yet: press ReSet");
    assert.equal(state.description, "No set-up yet: press ReSet");
    assert.deepEqual(state.marks, []);
    await closeWithEscape(page);
  });

  const smallBefore = await canvasPixels(page);
  await reset(page);
  await run(page, "300");

  // The ways to open the view, each closed again in its own way: the focus goes back each time.
  const openings = [
    { name: "the button, closed with Escape", focusBefore: "open_large_view",
      open: () => page.click("#open_large_view"), close: () => closeWithEscape(page) },
    { name: "the picture's context menu with the mouse, closed with its close button", focusBefore: "pb_vana",
      open: async () => {
        await page.click("#pb_vana");
        await page.click("#pb_vana", { button: "right" });
        await page.waitForFunction(() => !document.getElementById("pb_vana_menu").hidden);
        assert.equal(await page.$eval("#pb_vana_menu_large_view", (item) => item.textContent), "Open large view\u2026");
        await page.click("#pb_vana_menu_large_view");
      },
      close: async () => {
        await page.click("#large_view_close");
        await page.waitForFunction(() => !document.getElementById("large_view").open);
      } },
    ...[["Shift+F10", ["Shift", "F10"]], ["the menu key", ["ContextMenu"]]].map(([keyName, keys]) => ({
      name: `the picture's context menu from the keyboard (${keyName}, Enter), closed with Escape`,
      focusBefore: "pb_vana",
      open: async () => {
        await page.focus("#pb_vana");
        await pressKeys(page, keys);
        await page.waitForFunction(() => !document.getElementById("pb_vana_menu").hidden);
        assert.equal(await page.evaluate(() => document.activeElement.id), "pb_vana_menu_large_view");
        await page.keyboard.press("Enter");
      },
      close: () => closeWithEscape(page) })),
  ];
  for (const row of openings) {
    await check(`opens from ${row.name}; the focus returns`, async () => {
      await row.open();
      await waitViewShown(page);
      const open = await viewState(page);
      assert.equal(open.focus, "large_view_close", "the focus is in the view");
      assert.equal(await page.evaluate(() => document.getElementById("pb_vana_menu").hidden), true);
      await row.close();
      assert.equal((await viewState(page)).focus, row.focusBefore);
    });
  }

  await check("the picture's menu closes with Escape, the focus back on the picture", async () => {
    await page.focus("#pb_vana");
    await page.keyboard.down("Shift");
    await page.keyboard.press("F10");
    await page.keyboard.up("Shift");
    await page.waitForFunction(() => !document.getElementById("pb_vana_menu").hidden);
    await page.keyboard.press("Escape");
    const state = await page.evaluate(() => ({
      hidden: document.getElementById("pb_vana_menu").hidden, focus: document.activeElement.id,
      view: document.getElementById("large_view").open,
    }));
    assert.deepEqual(state, { hidden: true, focus: "pb_vana", view: false });
  });

  // The largest whole number that fits, at other sizes and pixel ratios: every device pixel of
  // the enlarged picture is its cell's colour in the small picture.
  const sizes = [
    { name: "1400 × 900 CSS pixels", width: 1400, height: 900, ratio: 1 },
    { name: "800 × 640 CSS pixels", width: 800, height: 640, ratio: 1 },
    { name: "1000 × 700 CSS pixels at a device pixel ratio of 2", width: 1000, height: 700, ratio: 2 },
  ];
  for (const size of sizes) {
    await check(`the scale is the largest whole number that fits, the cells crisp squares: ${size.name}`, async () => {
      await page.setViewport({ width: size.width, height: size.height, deviceScaleFactor: size.ratio });
      await page.click("#open_large_view");
      await waitViewShown(page);
      const shown = await enlargedAgainstSmall(page);
      const fit = await page.evaluate(() => {
        const view = document.getElementById("large_view").getBoundingClientRect();
        const field = document.getElementById("large_view_field").getBoundingClientRect();
        return {
          ratio: window.devicePixelRatio, view: view.toJSON(),
          frameWidth: view.width - field.width, frameHeight: view.height - field.height,
          viewportWidth: document.documentElement.clientWidth, viewportHeight: document.documentElement.clientHeight,
        };
      });
      try {
        assert.equal(fit.ratio, size.ratio);
        assert.ok(Number.isInteger(shown.scale) && shown.scale >= 1, `scale ${shown.scale}`);
        assert.deepEqual([shown.width, shown.height], [kSize * shown.scale, kSize * shown.scale]);
        assert.deepEqual([shown.deviceWidth, shown.deviceHeight], [shown.width, shown.height],
          "one canvas pixel to a device pixel");
        assert.equal(shown.different, 0, `${shown.different} pixels differ, the first at ${shown.first}`);
        // It fits, and one more would not (8 pixels to the window's edge each side).
        assert.ok(fit.view.right <= fit.viewportWidth && fit.view.bottom <= fit.viewportHeight, JSON.stringify(fit));
        const larger = (kSize * (shown.scale + 1)) / fit.ratio;
        assert.ok(larger + fit.frameWidth > fit.viewportWidth - 16 || larger + fit.frameHeight > fit.viewportHeight - 16,
          `scale ${shown.scale + 1} would fit: ${JSON.stringify(fit)}`);
      } finally {
        await closeWithEscape(page);
        await page.setViewport({ width: 1400, height: 900 });
      }
    });
  }

  await check("the view never draws on the picture", async () => {
    assert.notEqual(countDifferent(smallBefore, await canvasPixels(page)), 0, "the run changed the picture");
    const before = await canvasPixels(page);
    await page.click("#open_large_view");
    await waitViewShown(page);
    await closeWithEscape(page);
    assert.equal(countDifferent(before, await canvasPixels(page)), 0);
  });

  const native = nativeAnswer;
  const nativeLines = native.stdout.replace(/\n$/, "").split("\n");

  await check("the marks' texts after a run of 300 are quellor --solve's probe potentials", async () => {
    assert.equal(native.status, 0, native.stderr);
    await page.click("#open_large_view");
    await waitViewShown(page);
    const state = await viewState(page);
    await closeWithEscape(page);
    // The answer's lines 8..17 hold the probes' potentials in volts: whole microvolts.
    const probes = nativeLines.slice(7, 17).map((line, k) => `${10 + k}: ${Number(line).toFixed(6)} V`);
    assert.deepEqual(state.marks, [...kElectrodeMarks, ...probes]);
  });

  await check("the colour scale runs from the ramp's 10 V colour at the top to its 0 V at the bottom", async () => {
    await page.click("#open_large_view");
    await waitViewShown(page);
    const ramp = await page.evaluate(() => {
      const canvas = document.getElementById("large_view_scale");
      const context = canvas.getContext("2d");
      const at = (y) => Array.from(context.getImageData(10, y, 1, 1).data.slice(0, 3));
      const top = 8;
      const span = 205 * Number(document.getElementById("large_view").dataset.scale) - 16;
      const middle = Math.floor(span / 2);
      return { top: at(top), middle: at(top + middle), bottom: at(top + span), span, middleRow: middle };
    });
    await closeWithEscape(page);
    // A free cell's colour (g, g, b): g = V div 39215, b = (V div 4901) rem 255 (tank/picture.h);
    // row r of rows 0..span holds 10 V × (span − r) / span in whole microvolts.
    const microvolts = Math.floor((10000000 * (ramp.span - ramp.middleRow)) / ramp.span);
    const grey = Math.floor(microvolts / 39215) & 0xff;
    const middle = [grey, grey, Math.floor(microvolts / 4901) % 255];
    assert.deepEqual([ramp.top, ramp.middle, ramp.bottom], [[255, 255, 0], middle, [0, 0, 0]]);
  });

  // The status line after each step, open and closed alike, and the picture's description.
  const steps = [
    { name: "ReSet", act: () => reset(page), status: () => "Iterations: 0 \u00b7 no run since the set-up" },
    { name: "a run of 300", act: () => run(page, "300"), status: (delta) => `Iterations: 300 \u00b7 largest change of the last run: ${delta} \u00b5V` },
    { name: "a run of 21000 that still changes", act: () => run(page, "21000"),
      status: (delta) => `Iterations: 21300 \u00b7 largest change of the last run: ${delta} \u00b5V` },
    { name: "a run of 300 that changes nothing: settled", act: () => run(page, "300"),
      status: () => `Iterations: 21600 \u00b7 largest change of the last run: 0 \u00b5V${kSettled}` },
    { name: "a run of 5, which sweeps nothing: not settled", act: () => run(page, "5"),
      status: () => "Iterations: 21605 \u00b7 largest change of the last run: 0 \u00b5V" },
  ];
  await page.click("#open_large_view");
  await waitViewShown(page);
  for (const [index, step] of steps.entries()) {
    await check(`the status line follows ${step.name}`, async () => {
      const open = index % 2 === 0; // the view closed for every other step: the description follows anyway
      if (!open) await closeWithButton(page);
      await step.act();
      const delta = (await page.$eval("#l_MaxDelta", (label) => label.textContent)).split(" ").pop();
      const state = await viewState(page);
      assert.equal(state.status, step.status(delta));
      assert.equal(state.description, step.status(delta));
      if (index === 2) assert.notEqual(delta, "0", "the field still changes");
      if (!open) {
        await page.click("#open_large_view");
        await waitViewShown(page);
        assert.equal((await viewState(page)).status, step.status(delta));
      }
    });
  }

  await check("End: the view says there is no set-up, and marks nothing", async () => {
    await restart(page);
    await page.waitForFunction(() => document.getElementById("large_view_status").textContent === "No set-up yet: press ReSet");
    const state = await viewState(page);
    assert.deepEqual([state.description, state.marks], ["No set-up yet: press ReSet", []]);
    assert.equal(state.open, true);
    await closeWithButton(page);
  });

  await check("Save image… downloads the view's picture with its marks as PNG", async () => {
    await reset(page);
    await run(page, "300");
    await page.click("#open_large_view");
    await waitViewShown(page);
    await catchDownloads(page);
    const folder = path.join(work, "downloads");
    fs.mkdirSync(folder, { recursive: true });
    let file = null;
    if (o.browser === "chromium") {
      await browser.defaultBrowserContext().setDownloadBehavior({ policy: "allow", downloadPath: folder });
      file = path.join(folder, "vana-large.png");
    }
    await page.click("#large_view_save");
    await page.waitForFunction(() => window.caughtDownloads.length === 1, { timeout: 10000 });
    const caught = await page.evaluate(() => window.caughtDownloads[0].name);
    assert.equal(caught, "vana-large.png");
    if (file !== null) {
      await waitForFile(file, 10000);
    } else {
      const base64 = await page.evaluate(async () => {
        const blob = window.caughtBlobs[window.caughtBlobs.length - 1];
        const bytes = new Uint8Array(await blob.arrayBuffer());
        let text = "";
        for (const byte of bytes) text += String.fromCharCode(byte);
        return { type: blob.type, data: btoa(text) };
      });
      assert.equal(base64.type, "image/png");
      file = path.join(folder, "vana-large.png");
      fs.writeFileSync(file, Buffer.from(base64.data, "base64"));
    }
    assert.deepEqual([...fs.readFileSync(file).subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    fs.copyFileSync(file, path.join(o.artefacts, "vana-large.png"));
    const png = await pngPixels(page, file);
    const shown = await shownView(page);
    await closeWithEscape(page);
    assert.deepEqual([png.width, png.height], [shown.width, shown.height]);
    const different = countDifferent(png.pixels, shown.pixels);
    assert.equal(different, 0, `${different} pixels differ from the view`);
    assert.ok(countDifferent(png.pixels, shown.fieldPixels) > 0, "the marks are in the image");
  });

  // ---- the e-mail page ----

  const clipboard = await clipboardReader(browser, page);
  const kSentinel = "left alone";

  await check("Copy answer is disabled on an empty memo and leaves the clipboard alone", async () => {
    await restart(page);
    await clickTab(page, "e-mail");
    await clipboard.write(kSentinel);
    const disabled = await page.$eval("#copy_answer", (button) => button.disabled);
    assert.equal(disabled, true);
    await page.click("#copy_answer");
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 100)));
    assert.equal(await clipboard.read(), kSentinel);
  });

  await check("Copy answer puts the 18 lines and a final newline on the clipboard: quellor --solve's output", async () => {
    await clickTab(page, "VANA 1");
    await reset(page);
    await run(page, "300");
    await page.click("#cd_Evalute");
    await page.waitForFunction(() => document.getElementById("email").value !== "");
    assert.equal(await page.$eval("#copy_answer", (button) => button.disabled), false);
    await page.click("#copy_answer");
    await page.waitForFunction((sentinel) => navigator.clipboard.readText().then((t) => t !== sentinel), {}, kSentinel);
    const copied = await clipboard.read();
    assert.equal(copied, native.stdout);
    assert.equal(copied.split("\n").length, 19);
    assert.ok(copied.endsWith("\n"));
    assert.equal(await page.$eval("#copy_answer_note", (note) => note.textContent), "The answer is on the clipboard.");
  });

  await check("the memo's 18th line lies inside its client area", async () => {
    await clickTab(page, "e-mail");
    const fit = await page.evaluate(() => {
      const memo = document.getElementById("email");
      const style = getComputedStyle(memo);
      // A copy of the memo's text box with the last line in a span, to measure the line's box.
      const copy = document.createElement("div");
      for (const name of ["font-family", "font-size", "line-height", "padding-top", "padding-right", "padding-bottom",
        "padding-left", "white-space", "overflow-wrap", "box-sizing", "letter-spacing", "tab-size"]) {
        copy.style.setProperty(name, style.getPropertyValue(name));
      }
      copy.style.position = "absolute";
      copy.style.width = `${memo.clientWidth}px`;
      copy.style.left = "0";
      copy.style.top = "0";
      const lines = memo.value.split("\n");
      const last = document.createElement("span");
      last.textContent = lines[lines.length - 1];
      copy.append(`${lines.slice(0, -1).join("\n")}\n`, last);
      memo.parentElement.append(copy);
      const rects = last.getClientRects();
      const bottom = rects[rects.length - 1].bottom - copy.getBoundingClientRect().top;
      copy.remove();
      // The caret at the end makes the memo show the last line: it must not scroll for it.
      memo.focus();
      memo.setSelectionRange(memo.value.length, memo.value.length);
      return {
        lines: lines.length, bottom, clientHeight: memo.clientHeight, scrollHeight: memo.scrollHeight,
        scrollTop: memo.scrollTop, lineHeight: style.lineHeight,
      };
    });
    assert.equal(fit.lines, 18);
    assert.ok(fit.bottom <= fit.clientHeight, `the 18th line ends at ${fit.bottom}, the client area at ${fit.clientHeight}`);
    assert.ok(fit.scrollHeight <= fit.clientHeight, `${fit.scrollHeight} pixels of text in ${fit.clientHeight}`);
    assert.equal(fit.scrollTop, 0);
    assert.equal(fit.lineHeight, "14px", "the window's line spacing");
  });

  const refusals = [
    { name: "missing", install: () => page.evaluate(() => {
      Object.defineProperty(Navigator.prototype, "clipboard", { configurable: true, get: () => undefined });
    }) },
    { name: "refused", install: () => page.evaluate(() => {
      navigator.clipboard.writeText = () => Promise.reject(new DOMException("refused", "NotAllowedError"));
    }) },
  ];
  for (const refusal of refusals) {
    await check(`Copy answer where the clipboard is ${refusal.name}: the memo's text selected, a note says so`, async () => {
      await page.goto(siteUrl + "index.html");
      await ready(page);
      await refusal.install();
      await reset(page);
      await page.click("#cd_Evalute");
      await page.waitForFunction(() => document.getElementById("email").value !== "");
      await page.click("#copy_answer");
      await page.waitForFunction(() => document.getElementById("copy_answer_note").textContent !== "");
      const state = await page.evaluate(() => {
        const memo = document.getElementById("email");
        return { focus: document.activeElement.id, start: memo.selectionStart, end: memo.selectionEnd, length: memo.value.length,
          note: document.getElementById("copy_answer_note").textContent };
      });
      assert.deepEqual([state.focus, state.start, state.end], ["email", 0, state.length]);
      assert.ok(state.length > 0);
      assert.match(state.note, /selected/);
    });
  }

  await check("under 600 pixels wide the controls beside the window are 44 × 44 at least", async () => {
    await page.setViewport({ width: 400, height: 700 });
    await page.goto(siteUrl + "index.html");
    await ready(page);
    await page.click("#open_large_view");
    await waitViewShown(page);
    const sizes = await page.evaluate(() => ["open_large_view", "large_view_close", "large_view_save"].map((id) => {
      const box = document.getElementById(id).getBoundingClientRect();
      return [id, box.width >= 44 && box.height >= 44];
    }));
    assert.deepEqual(sizes.filter(([, large]) => !large), []);
    // The scaled window's body scrolls by its unscaled height already: only the cut counts here.
    assert.equal((await wholeWindow(page)).cut, false);
    await page.screenshot({ path: path.join(o.artefacts, "narrow.png") });
    await closeWithEscape(page);
  });

  await check("no error in the page", async () => {
    // Firefox reports the core's loader, which tries a fetch of its inlined data: URL before it
    // decodes the data itself, as the page's Content-Security-Policy blocks it: no fault.
    assert.deepEqual(pageErrors.filter((text) => !/^Content-Security-Policy: .* at data:/.test(text)), []);
  });
}

driver.run(main);
