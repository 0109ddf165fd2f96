// The sheet's read-back on the page: typing and pasting into the memo give the marks (a line that
// sets nothing dimmed, a number read only in part marked apart), a Czech decimal comma gets its
// partial mark with the core's words, a line overridden by a later one says so, the marks follow
// an edit, and every line's words are the window's tooltip for the same line (the table
// tests/shared/sheet_marks_cases.json, which the window's test reads too). The memo stays the
// memo: its value, name, box and focus are untouched, and a sheet's text in the words stays text.
// A pasted sheet of 100 000 lines must leave the page responsive (the figures are printed).
//
//   node readback_test.js --browser chromium|firefox --site DIR --quellor FILE --sheet FILE
//                         --artefacts DIR
"use strict";

const assert = require("assert");
const fs = require("fs");
const path = require("path");
const driver = require("./page_driver");

const { check } = driver;
const o = driver.options(process.argv, ["site", "artefacts"]);
const cases = JSON.parse(fs.readFileSync(
  path.join(__dirname, "..", "shared", "sheet_marks_cases.json"), "utf8"));

// Resolves once the marks are those of the memo's text.
async function marksCurrent(page, timeout = 30000) {
  await page.waitForFunction(
    () => document.getElementById("sheet_marks").dataset.current === "true", { timeout, polling: 20 });
}

// Each line's marks as the page shows them: {line → {words, dimmed, partial}}; `words` is the
// titles of its marks in order, one to a text line, as the window's tooltip writes them.
async function shownMarks(page) {
  return page.$$eval("#sheet_marks .sheet-mark", (marks) => {
    const lines = {};
    for (const mark of marks) {
      const line = mark.dataset.line;
      lines[line] ??= { titles: [], dimmed: false, partial: false };
      lines[line].titles.push(mark.title);
      lines[line].dimmed ||= mark.classList.contains("idle");
      lines[line].partial ||= mark.classList.contains("partial");
    }
    const result = {};
    for (const [line, entry] of Object.entries(lines)) {
      result[line] = { words: entry.titles.join("\n"), dimmed: entry.dimmed, partial: entry.partial };
    }
    return result;
  });
}

// The table's lines against the page's marks.
function expectTable(shown) {
  for (const row of cases.lines) {
    const expected = row.tooltip === "" ? undefined :
      { words: row.tooltip, dimmed: row.dimmed, partial: row.partial };
    assert.deepStrictEqual(shown[String(row.line)], expected, `line ${row.line}: ${row.what}`);
  }
}

async function typeSheet(page, lines) {
  await page.focus("#m_VanaSource");
  await page.$eval("#m_VanaSource", (memo) => memo.select());
  await page.keyboard.press("Delete");
  await page.keyboard.type(lines.join("\n"));
}

// Puts the caret at `offset` of the memo's text.
async function caretAt(page, offset) {
  await page.focus("#m_VanaSource");
  await page.$eval("#m_VanaSource", (memo, at) => memo.setSelectionRange(at, at), offset);
}

async function memoState(page) {
  return page.$eval("#m_VanaSource", (memo) => ({
    label: memo.getAttribute("aria-label"), tabIndex: memo.tabIndex, parent: memo.parentElement.id,
    box: [memo.offsetLeft, memo.offsetTop, memo.offsetWidth, memo.offsetHeight],
    attributes: Array.from(memo.attributes, (a) => `${a.name}=${a.value}`).sort(),
  }));
}

async function main() {
  fs.mkdirSync(o.artefacts, { recursive: true });
  const browser = await driver.launch(o.browser);
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600 });
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(driver.siteUrlOf(o.site) + "index.html");
  await driver.ready(page);
  await driver.clickTab(page, "VANA 1");
  await marksCurrent(page);
  const memoAtStart = await memoState(page);

  await check("the default sheet: every line sets its item, none dimmed, none read in part", async () => {
    const sheet = fs.readFileSync(o.sheet, "utf8").replace(/\n$/, "").split("\n");
    const shown = await shownMarks(page);
    sheet.forEach((line, k) => {
      const mark = shown[String(k + 1)];
      assert.ok(mark !== undefined, `line ${k + 1} "${line}" has a mark`);
      assert.deepStrictEqual([mark.dimmed, mark.partial], [false, false], `line ${k + 1} "${line}"`);
    });
    assert.strictEqual(shown["1"].words, "A = 4.6 m: tank side");
  });

  await check("typed lines give the window's marks and words, line by line", async () => {
    await typeSheet(page, cases.sheet);
    await marksCurrent(page);
    assert.strictEqual(await page.$eval("#m_VanaSource", (m) => m.value), cases.sheet.join("\n"));
    expectTable(await shownMarks(page));
  });

  for (const [name, newline] of [["LF", "\n"], ["CR LF", "\r\n"], ["lone CR", "\r"]]) {
    await check(`a pasted sheet with ${name} line ends gives the window's marks and words`, async () => {
      await driver.pasteSheet(page, "x1 = 1");
      await marksCurrent(page);
      await driver.pasteSheet(page, cases.sheet.join(newline));
      await marksCurrent(page);
      expectTable(await shownMarks(page));
    });
  }

  await check("the Czech decimal comma: a partial mark of its own with the core's words", async () => {
    const marks = await page.$$eval('#sheet_marks .sheet-mark[data-line="1"]',
      (elements) => elements.map((e) => ({ classes: e.className, title: e.title, text: e.textContent })));
    assert.deepStrictEqual(marks, [
      { classes: "sheet-line sheet-mark sets", title: "A = 4 m: tank side; overridden by line 8",
        text: "A = 4,60E+0000[m]" },
      { classes: "sheet-mark partial", title: "read as 4 m; ',60E+0000' after the number is not read",
        text: "A = 4,60E+0000[m]" },
    ]);
  });

  await check("the tooltip over a line says the window's words", async () => {
    const box = await page.$eval('#sheet_marks .sheet-line[data-line="4"]', (e) => {
      const r = e.getBoundingClientRect();
      return { x: r.left + 20, y: r.top + r.height / 2 };
    });
    await page.mouse.move(box.x, box.y);
    await page.waitForFunction(() => !document.getElementById("sheet_tip").hidden, { timeout: 5000 });
    assert.strictEqual(await page.$eval("#sheet_tip", (e) => e.textContent), cases.lines[3].tooltip);
    await page.mouse.move(5, 5);
  });

  await check("the marks follow an edit: a comma mended, the overriding line removed", async () => {
    const text = cases.sheet.join("\n");
    await caretAt(page, text.indexOf(","));
    await page.keyboard.press("Delete");
    await page.keyboard.type(".");
    await marksCurrent(page);
    let shown = await shownMarks(page);
    assert.deepStrictEqual(shown["1"],
      { words: "A = 4.6 m: tank side; overridden by line 8", dimmed: false, partial: false });
    const line8 = text.indexOf("A = 4.60E+0000[m]");
    await page.$eval("#m_VanaSource", (memo, from, to) => memo.setSelectionRange(from, to),
      line8, line8 + "A = 4.60E+0000[m]\n".length);
    await page.keyboard.press("Delete");
    await marksCurrent(page);
    shown = await shownMarks(page);
    assert.deepStrictEqual(shown["1"], { words: "A = 4.6 m: tank side", dimmed: false, partial: false });
    assert.deepStrictEqual(shown["8"], { words: "typ1 = 2: electrode 1, type", dimmed: false, partial: false });
    await page.keyboard.type("siqma2 = 1\n");
    await marksCurrent(page);
    shown = await shownMarks(page);
    assert.deepStrictEqual(shown["8"], { words: "sets nothing: no key 'siqma'", dimmed: true, partial: false });
  });

  await check("a sheet's text in the words stays text", async () => {
    const line = 'A = 4,<img src=x onerror="window.leaked=1">[m]';
    await driver.pasteSheet(page, line);
    await marksCurrent(page);
    const partial = await page.$eval("#sheet_marks .sheet-mark.partial", (e) => e.title);
    assert.strictEqual(partial, "read as 4 m; ',<img src=x onerror=\"win\u2026' after the number is not read");
    assert.strictEqual(await page.$$eval("#sheet_marks img", (images) => images.length), 0);
    assert.strictEqual(await page.evaluate(() => window.leaked), undefined);
  });

  await check("the memo keeps its value, name, box, attributes and focus; the marks take no input", async () => {
    await driver.pasteSheet(page, cases.sheet.join("\n"));
    await marksCurrent(page);
    assert.deepStrictEqual(await memoState(page), memoAtStart);
    assert.strictEqual(await page.$eval("#m_VanaSource", (m) => m.value), cases.sheet.join("\n"));
    const layer = await page.$eval("#sheet_marks", (e) => ({
      hidden: e.getAttribute("aria-hidden"), pointer: getComputedStyle(e).pointerEvents,
      focusable: e.querySelectorAll("[tabindex], a, button, input, textarea").length,
    }));
    assert.deepStrictEqual(layer, { hidden: "true", pointer: "none", focusable: 0 });
    await page.$eval("#cb_Reset", (b) => b.focus());
    const line = await page.$eval('#sheet_marks .sheet-line[data-line="2"]', (e) => {
      const r = e.getBoundingClientRect();
      return { x: r.left + 10, y: r.top + r.height / 2 };
    });
    await page.mouse.click(line.x, line.y);
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), "m_VanaSource");
    await page.screenshot({ path: path.join(o.artefacts, "readback.png") });
  });

  await check("the marks' lines lie over the memo's lines", async () => {
    // The memo's text up to a line's start, measured as the memo lays it out: the caret's line.
    const layout = await page.$eval("#m_VanaSource", (memo) => {
      const layer = document.getElementById("sheet_marks");
      const lines = Array.from(layer.querySelectorAll(".sheet-line"));
      return {
        marksHeight: lines.reduce((sum, e) => sum + e.offsetHeight, 0),
        lineHeight: lines[0].offsetHeight,
        memoLineHeight: parseFloat(getComputedStyle(memo).lineHeight),
        layerWidth: layer.clientWidth, memoWidth: memo.clientWidth,
        memoContent: memo.scrollHeight - parseFloat(getComputedStyle(memo).paddingTop) -
          parseFloat(getComputedStyle(memo).paddingBottom),
      };
    });
    assert.strictEqual(layout.layerWidth, layout.memoWidth);
    assert.strictEqual(layout.lineHeight, Math.round(layout.memoLineHeight));
    // The memo's text fills its height only when it overflows; this sheet does not.
    assert.ok(layout.marksHeight <= layout.memoContent + 1, JSON.stringify(layout));
  });

  await check("the marks wrap as the memo wraps and scroll with it", async () => {
    const sheet = [];
    for (let k = 0; k < 60; ++k) {
      sheet.push(k % 7 === 3 ? `poznamka ${"opsano z ulohy ".repeat(8)}` : cases.sheet[k % cases.sheet.length]);
    }
    await driver.pasteSheet(page, sheet.join("\n"));
    await marksCurrent(page);
    await page.$eval("#m_VanaSource", (memo) => { memo.scrollTop = memo.scrollHeight; });
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const layout = await page.$eval("#m_VanaSource", (memo) => {
      const style = getComputedStyle(memo);
      const padding = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
      const content = document.querySelector("#sheet_marks .sheet-marks-content");
      const lines = document.querySelectorAll("#sheet_marks .sheet-line");
      const last = lines[lines.length - 1].getBoundingClientRect();
      const wrapped = lines[3].getBoundingClientRect();
      return {
        memoText: memo.scrollHeight - padding, marksText: content.offsetHeight,
        lastBottom: last.bottom,
        memoBottom: memo.getBoundingClientRect().top + memo.clientHeight - parseFloat(style.paddingBottom),
        wrappedLines: Math.round(wrapped.height / parseFloat(style.lineHeight)),
        scrollTop: memo.scrollTop, clientHeight: memo.clientHeight, scrollHeight: memo.scrollHeight,
      };
    });
    await page.screenshot({ path: path.join(o.artefacts, "readback-scrolled.png") });
    assert.ok(layout.wrappedLines >= 2, JSON.stringify(layout));
    assert.ok(Math.abs(layout.memoText - layout.marksText) <= 1, JSON.stringify(layout));
    assert.ok(Math.abs(layout.lastBottom - layout.memoBottom) <= 1, JSON.stringify(layout));
  });

  await check("a pasted sheet of 100 000 lines leaves the page responsive", async () => {
    const sheet = [];
    while (sheet.length < 100000) sheet.push(...cases.sheet);
    sheet.length = 100000;
    const figures = await page.evaluate(async (text) => {
      const memo = document.getElementById("m_VanaSource");
      const layer = document.getElementById("sheet_marks");
      const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
      const marked = () => new Promise((resolve) => {
        const poll = setInterval(() => {
          if (layer.dataset.current === "true") { clearInterval(poll); resolve(); }
        }, 10);
      });
      // The longest time the main thread answered no timer while `body` runs.
      async function longestStall(body) {
        let last = performance.now();
        let longest = 0;
        const probe = setInterval(() => {
          const now = performance.now();
          longest = Math.max(longest, now - last);
          last = now;
        }, 10);
        await body();
        clearInterval(probe);
        return longest;
      }
      // Each edit: the memo's own layout of its text first (the bare memo's cost), then the
      // marks, while the probe watches what they cost the page.
      async function edit(change) {
        const started = performance.now();
        change();
        memo.dispatchEvent(new Event("input", { bubbles: true }));
        await frame();
        await frame();
        const laidOut = performance.now() - started;
        const stall = await longestStall(marked);
        return { laidOut, marked: performance.now() - started, stall };
      }
      memo.focus();
      const pasted = await edit(() => memo.setRangeText(text, 0, memo.value.length, "end"));
      const typed = await edit(() => memo.setRangeText("5", memo.value.length, memo.value.length, "end"));
      return { pasted, typed, lines: layer.querySelectorAll(".sheet-line").length };
    }, sheet.join("\n"));
    const ms = (value) => `${value.toFixed(0)} ms`;
    for (const [what, f] of [["pasted", figures.pasted], ["a character typed at the end", figures.typed]]) {
      console.log(`        100 000 lines, ${what} (${o.browser}): the memo laid out after ${ms(f.laidOut)}, ` +
        `the marks shown after ${ms(f.marked)}; the marks' longest stall of the page ${ms(f.stall)}`);
    }
    assert.strictEqual(figures.lines, 100000);
    const shown = await page.$eval('#sheet_marks .sheet-line[data-line="99991"]', (e) => e.title);
    assert.strictEqual(shown, "A = 4 m: tank side; overridden by line 99998");
    // A stall of a second would be a page that freezes; the figures above say what it is.
    assert.ok(figures.pasted.stall < 1000 && figures.typed.stall < 1000, JSON.stringify(figures));
  });

  await check("End: the default sheet's marks again", async () => {
    await driver.restart(page);
    await driver.clickTab(page, "VANA 1");
    await marksCurrent(page);
    const shown = await shownMarks(page);
    assert.strictEqual(shown["1"].words, "A = 4.6 m: tank side");
    assert.strictEqual(shown["2"].words, "sigma1 = 25300 S/m: conductivity of the upper half");
  });

  // Firefox reports the core's runtime trying to fetch its inlined module, which the page's
  // policy forbids, before it decodes the module itself; every worker of the page does so.
  const runtimeFetch = /connect-src.*data:application\/octet-stream/;
  await check("no error on the page", async () =>
    assert.deepStrictEqual(errors.filter((error) => !runtimeFetch.test(error)), []));
  await browser.close();
}

driver.run(main);
