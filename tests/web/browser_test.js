// The page in a real browser, headless: Debian's chromium (the DevTools protocol) or firefox-esr
// (WebDriver BiDi).
//   node browser_test.js --browser chromium|firefox --site DIR --quellor NATIVE --sheet FILE --artefacts DIR
// Loads the page from the disk and does the whole road as a user would (a pasted sheet, "ReSet",
// count 30000, "Iterating", user id and password, "Make e-mail"), after an A = 0 that must show
// the error box; compares the 18 lines, the labels and the picture's pixels with `quellor --solve`
// of the same inputs, bit for bit, at the desktop's size and at a phone's (390 × 844); checks the
// start state, the progress bar's steps, the tooltip, the narrow screen, "End", "Make e-mail"
// with the e-mail page in front, the page in front after a fault, the focus after a run from the
// keyboard, the Czech locale's decimal commas, and that no request leaves the folder. Prints the
// page's speed beside the native one-thread fast kernel's (figures, not checks). Keeps a
// screenshot in the artefacts folder.
"use strict";

const assert = require("assert/strict");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { pathToFileURL } = require("url");

const driver = require("./page_driver");
const {
  check, ready, setText, pasteSheet, clickTab, waitRunDone, faultBoxText, closeFaultBox,
  countAnswers, pressAndWaitForAnswer, restart, canvasPixels, pngPixels, countDifferent, work,
  moveMouseToPixel,
} = driver;

const o = driver.options(process.argv, ["site", "quellor", "sheet", "artefacts"]);
const siteUrl = driver.siteUrlOf(o.site);
fs.mkdirSync(o.artefacts, { recursive: true });

const kUser = "student 7";
const kPassword = "tajne heslo";
const kNumberForm = /^-?[0-9][.][0-9]{14}E[+-][0-9]{3,}$/;
const solveNative = (args, options) => driver.solveNative(o.quellor, args, options);
const figures = [];

// ---- the service's mailbox -------------------------------------------------------------------

const kMailboxMeta = /^<meta name="quellor-service-mailbox" content="([^"]*)">$/m;

function attributeText(text) {
  return text.replace(/&/g, "&amp;").replace(/"/g, "&quot;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
}

// A copy of the site whose index.html names `mailbox` in its mailbox line, as a deployment edits it.
function siteWithMailbox(name, mailbox) {
  const copy = path.join(work, name);
  fs.cpSync(o.site, copy, { recursive: true });
  const index = path.join(copy, "index.html");
  const html = fs.readFileSync(index, "utf8");
  assert.match(html, kMailboxMeta, "the page has its mailbox line");
  fs.writeFileSync(index, html.replace(kMailboxMeta,
    `<meta name="quellor-service-mailbox" content="${attributeText(mailbox)}">`));
  return pathToFileURL(copy).href + "/index.html";
}

// The note and line 1 of "Make e-mail" after a set-up, on the page at `url`.
async function mailboxOfSite(browser, url) {
  const page = await browser.newPage();
  try {
    await page.goto(url);
    await ready(page);
    await page.click("#cb_Reset");
    await page.waitForFunction(() => !document.getElementById("cb_Continue").disabled);
    await page.click("#cd_Evalute");
    await page.waitForFunction(() => document.getElementById("email").value !== "");
    return await page.evaluate(() => {
      const note = document.getElementById("mailbox_note");
      return {
        line1: document.getElementById("email").value.split("\n")[0],
        noteShown: note !== null && !note.hidden && note.offsetParent !== null,
        noteText: note === null ? null : note.textContent,
        markup: document.querySelectorAll("#TabSheet1 b").length,
      };
    });
  } finally {
    await page.close();
  }
}

const kNoteText = "Line 1 is a placeholder: replace it with the service's address before sending.";

// The road on a fresh page: the sheet pasted, ReSet, one Iterating of `count`, the user id and
// password, Make e-mail with VANA 1 in front. The 18 lines.
async function mailOfRun(page, sheet, count) {
  return (await driver.runAndMail(page, { sheet, count, user: kUser, password: kPassword })).lines;
}

// ---- the road ---------------------------------------------------------------------------------

async function main() {
  const sheet = fs.readFileSync(o.sheet, "utf8").replace(/\r\n/g, "\n").replace(/\n$/, "");
  const zeroSheet = sheet.replace(/^A = .*$/m, "A = 0[m]");
  const requests = [];
  const browser = await driver.launch(o.browser);
  const page = await browser.newPage();
  page.on("request", (request) => requests.push(request.url()));
  const pageErrors = [];
  page.on("pageerror", (error) => pageErrors.push(error.message));
  await page.setViewport({ width: 600, height: 460 });
  await page.goto(siteUrl + "index.html");
  await ready(page);

  await check("start state: VANA 1 in front, Iterating and Help disabled, the fields' defaults", async () => {
    const state = await page.evaluate(() => {
      const $ = (id) => document.getElementById(id);
      const selected = document.querySelector('.tabbutton[aria-selected="true"]');
      return {
        tabs: Array.from(document.querySelectorAll(".tabbutton"), (b) => b.textContent),
        front: selected.textContent,
        visiblePages: Array.from(document.querySelectorAll(".page"))
          .filter((p) => !p.hidden).map((p) => p.id),
        reset: $("cb_Reset").disabled, iterating: $("cb_Continue").disabled,
        mail: $("cd_Evalute").disabled, end: $("cb_end").disabled, help: $("cb_help").disabled,
        progress: $("bp_state").getAttribute("aria-valuenow"),
        count: $("e_IterCount").value, user: $("e_userid").value,
        password: $("e_password").value, passwordType: $("e_password").type,
        email: $("email").value, sheetLines: $("m_VanaSource").value.split("\n").length,
        maxDelta: $("l_MaxDelta").textContent, iterCount: $("l_IterCount").textContent,
        ids: ["tab", "m_VanaSource", "cb_Reset", "cb_Continue", "e_IterCount", "l_MaxDelta",
          "l_IterCount", "e_userid", "e_password", "cd_Evalute", "cb_end", "cb_help", "bp_state",
          "pb_vana", "email", "TabSheet2", "COUL1", "VANA1", "KOAX1", "TabSheet1"]
          .filter((id) => $(id) === null),
      };
    });
    assert.deepEqual(state.tabs, ["Quellor", "COUL 1", "VANA 1", "KOAX 1", "e-mail"]);
    assert.equal(state.front, "VANA 1");
    assert.deepEqual(state.visiblePages, ["VANA1"]);
    assert.deepEqual([state.reset, state.iterating, state.mail, state.end, state.help],
      [false, true, false, false, true]);
    assert.equal(state.progress, "0");
    assert.equal(state.count, "300");
    assert.equal(state.user, "<USERID>");
    assert.equal(state.password, "<HESLO>");
    assert.equal(state.passwordType, "password");
    assert.equal(state.email, "");
    assert.equal(state.sheetLines, 43);
    assert.equal(state.maxDelta, "Max.Odchylka =");
    assert.equal(state.iterCount, "Poc.Iteraci =");
    assert.deepEqual(state.ids, [], "controls without their element");
  });

  await check("layout: the window 554 × 408, controls at the window's places", async () => {
    const boxes = await page.evaluate(() => {
      const client = document.getElementById("client").getBoundingClientRect();
      const box = (id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        return [r.left - client.left, r.top - client.top, r.width, r.height];
      };
      const window = document.getElementById("Form1").getBoundingClientRect();
      return {
        window: [window.width, window.height], tab: box("tab"), mail: box("cd_Evalute"),
        end: box("cb_end"), help: box("cb_help"), bar: box("bp_state"), panel: box("Panel1"),
        picture: box("pb_vana"), sheet: box("m_VanaSource"), reset: box("cb_Reset"),
        count: box("e_IterCount"),
      };
    });
    assert.deepEqual(boxes.window, [554, 408]);
    assert.deepEqual(boxes.tab, [8, 48, 529, 289]);
    assert.deepEqual(boxes.mail, [272, 344, 83, 25]);
    assert.deepEqual(boxes.end, [368, 344, 75, 25]);
    assert.deepEqual(boxes.help, [456, 344, 75, 25]);
    assert.deepEqual(boxes.bar, [18, 348, 241, 16]);
    // Page controls relative to the page's client area at (12, 72) of the window's client.
    assert.deepEqual(boxes.panel, [12 + 8, 72 + 8, 209, 209]);
    assert.deepEqual(boxes.picture, [12 + 10, 72 + 10, 205, 205]);
    assert.deepEqual(boxes.sheet, [12 + 224, 72 + 8, 289, 209]);
    assert.deepEqual(boxes.reset, [12 + 9, 72 + 224, 65, 23]);
    assert.deepEqual(boxes.count, [12 + 153, 72 + 224, 65, 23]);
  });

  await check("tab order: the tab row, the page's controls, Make e-mail, End, round again", async () => {
    const focusOrder = async (title, presses) => {
      await clickTab(page, title);
      await page.focus(".tabbutton[aria-selected='true']");
      const order = [];
      for (let i = 0; i < presses; ++i) {
        await page.keyboard.press("Tab");
        order.push(await page.evaluate(() => document.activeElement.id || document.activeElement.textContent));
      }
      return order;
    };
    try {
      assert.deepEqual(await focusOrder("Quellor", 5),
        ["e_password", "e_userid", "cd_Evalute", "cb_end", "Quellor"]);
      assert.deepEqual(await focusOrder("VANA 1", 5),
        ["cb_Reset", "m_VanaSource", "e_IterCount", "cd_Evalute", "cb_end"]);
    } finally {
      await clickTab(page, "VANA 1");
    }
  });

  await check("A = 0: ReSet shows the error box with the fault's text and OK", async () => {
    await pasteSheet(page, zeroSheet);
    await page.click("#cb_Reset");
    assert.equal(await faultBoxText(page), "Floating point division by zero.");
    const modal = await page.evaluate(() => document.querySelector("dialog:modal") !== null);
    assert.ok(modal, "the error box is modal");
    await closeFaultBox(page);
    const after = await page.evaluate(() => ({
      reset: document.getElementById("cb_Reset").disabled,
      iterating: document.getElementById("cb_Continue").disabled,
    }));
    assert.deepEqual(after, { reset: false, iterating: true }, "buttons as the set-up left them");
  });

  // The whole road after the fault.
  const progressSteps = [];
  let pageRunSeconds = 0;
  let pageLines = [];
  let pageLabels = [];
  await check("the whole road after the fault: ReSet, 30000, Iterating, Make e-mail", async () => {
    await pasteSheet(page, sheet);
    await page.click("#cb_Reset");
    await page.waitForFunction(() => !document.getElementById("cb_Continue").disabled);
    assert.equal(await page.evaluate(() => document.getElementById("faultbox").open), false);
    await setText(page, "e_IterCount", "30000");
    await page.evaluate(() => {
      window.progressSteps = [];
      new MutationObserver(() => window.progressSteps.push(
        Number(document.getElementById("bp_state").getAttribute("aria-valuenow"))))
        .observe(document.getElementById("bp_state"), { attributes: true, attributeFilter: ["aria-valuenow"] });
    });
    const started = Date.now();
    await page.click("#cb_Continue");
    // The page answers while the worker runs.
    const during = await page.evaluate(() => ({
      iterating: document.getElementById("cb_Continue").disabled,
      reset: document.getElementById("cb_Reset").disabled,
    }));
    assert.deepEqual(during, { iterating: true, reset: true });
    await waitRunDone(page);
    pageRunSeconds = (Date.now() - started) / 1000;
    progressSteps.push(...await page.evaluate(() => window.progressSteps));
    pageLabels = await page.evaluate(() => [document.getElementById("l_IterCount").textContent,
      document.getElementById("l_MaxDelta").textContent]);
    await clickTab(page, "Quellor");
    await setText(page, "e_userid", kUser);
    await setText(page, "e_password", kPassword);
    await clickTab(page, "VANA 1"); // the answer is the page's in front
    await page.click("#cd_Evalute");
    await page.waitForFunction(() => document.getElementById("email").value !== "");
    pageLines = (await page.$eval("#email", (memo) => memo.value)).split("\n");
    const front = await page.$eval('.tabbutton[aria-selected="true"]', (tab) => tab.textContent);
    assert.equal(front, "e-mail");
  });

  await check("the progress bar steps 0 to 10", async () => {
    assert.deepEqual([...new Set(progressSteps)], [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10]);
  });

  const passwordFile = path.join(work, "password");
  fs.writeFileSync(passwordFile, kPassword + "\n");
  const picture = path.join(work, "picture.png");
  const native = solveNative([o.sheet, "--runs", "1", "--count", "30000", "--user", kUser,
    "--password-file", passwordFile, "--picture", picture]);
  const nativeLines = native.stdout.replace(/\n$/, "").split("\n");

  await check("the 18 lines: structure and the fixed lines as quellor --solve gives them", async () => {
    assert.equal(native.status, 0, native.stderr);
    assert.equal(pageLines.length, 18, pageLines.join("\n"));
    assert.deepEqual(pageLines.slice(0, 7), nativeLines.slice(0, 7));
    assert.equal(pageLines[3], kUser);
    assert.equal(pageLines[4], kPassword);
    for (const line of pageLines.slice(7)) assert.match(line, kNumberForm);
  });

  await check("the 18 lines and the labels equal quellor --solve's", async () => {
    const nativeLabels = native.stderr.replace(/\n$/, "").split("\n");
    assert.deepEqual(pageLines, nativeLines);
    assert.deepEqual(pageLabels, nativeLabels);
  });

  await check("the picture's pixels equal --picture's PNG", async () => {
    await clickTab(page, "VANA 1");
    const shown = await canvasPixels(page);
    const png = await pngPixels(page, picture);
    assert.equal(png.width, 205);
    assert.equal(png.height, 205);
    const different = countDifferent(shown, png.pixels);
    assert.equal(different, 0, `${different} pixels differ`);
  });

  // A phone's screen (390 × 844 CSS pixels): the page scales the window, the answer and the
  // picture's own pixels stay the desktop's.
  await check("at a phone's size, 390 × 844: the 18 lines, the labels and the picture's pixels are quellor --solve's", async () => {
    const phone = await browser.newPage();
    try {
      phone.on("request", (request) => requests.push(request.url()));
      phone.on("pageerror", (error) => pageErrors.push(error.message));
      await phone.setViewport({ width: 390, height: 844 });
      await phone.goto(siteUrl + "index.html");
      await ready(phone);
      assert.deepEqual(await mailOfRun(phone, sheet, "30000"), nativeLines);
      assert.deepEqual(await phone.evaluate(() => [document.getElementById("l_IterCount").textContent,
        document.getElementById("l_MaxDelta").textContent]), native.stderr.replace(/\n$/, "").split("\n"));
      await clickTab(phone, "VANA 1");
      const different = countDifferent(await canvasPixels(phone), (await pngPixels(phone, picture)).pixels);
      assert.equal(different, 0, `${different} pixels differ`);
    } finally {
      await phone.close();
    }
  });

  await check("the tooltip names the cell under the mouse", async () => {
    await moveMouseToPixel(page, "#pb_vana", 0, 0);
    await page.waitForFunction(() => !document.getElementById("pb_vana_tip").hidden);
    assert.equal(await page.$eval("#pb_vana_tip", (t) => t.textContent), "Cell (0, 0): 0.000000 V, fixed");
    await moveMouseToPixel(page, "#pb_vana", 100, 100);
    await page.waitForFunction(() => document.getElementById("pb_vana_tip").textContent.startsWith("Cell (100, 100)"));
    assert.match(await page.$eval("#pb_vana_tip", (t) => t.textContent),
      /^Cell \(100, 100\): -?[0-9]+\.[0-9]{6} V, free$/);
    await page.mouse.move(0, 0);
  });

  await page.screenshot({ path: path.join(o.artefacts, "page.png") });

  await check("a narrow screen scales the window, keeping its layout", async () => {
    await page.setViewport({ width: 320, height: 480 });
    await page.waitForFunction(() => document.getElementById("screen").style.transform !== "");
    const scaled = await page.evaluate(() => {
      const window = document.getElementById("Form1").getBoundingClientRect();
      const end = document.getElementById("cb_end").getBoundingClientRect();
      return { width: window.width, height: window.height, endLeft: end.left - window.left };
    });
    assert.ok(scaled.width <= 320, `the window is ${scaled.width} wide`);
    const scale = scaled.width / 554;
    assert.ok(Math.abs(scaled.height - 408 * scale) < 1, "the height scales alike");
    assert.ok(Math.abs(scaled.endLeft - (4 + 368) * scale) < 1, "End keeps its place");
    await page.screenshot({ path: path.join(o.artefacts, "page-narrow.png") });
    await page.setViewport({ width: 600, height: 460 });
  });

  // A line longer than the sheet reader reads (its first 65 536 bytes): the page hands it whole,
  // and the answer is still quellor --solve's, for which the line is blanks only.
  await check("a line of 70 000 blanks before A = 3.3 reads as quellor --solve reads it", async () => {
    const longSheet = `${sheet}\n${" ".repeat(70000)}A = 3.3`;
    const longFile = path.join(work, "long-line.sheet");
    fs.writeFileSync(longFile, `${longSheet}\n`);
    const expected = solveNative([longFile, "--runs", "1", "--count", "300", "--user", kUser,
      "--password-file", passwordFile]);
    assert.equal(expected.status, 0, expected.stderr);
    await clickTab(page, "VANA 1");
    await pasteSheet(page, longSheet);
    await page.click("#cb_Reset");
    await page.waitForFunction(() => !document.getElementById("cb_Continue").disabled);
    await setText(page, "e_IterCount", "300");
    await page.click("#cb_Continue");
    await waitRunDone(page);
    await page.$eval("#email", (memo) => { memo.value = ""; }); // the answer before goes
    await page.click("#cd_Evalute");
    await page.waitForFunction(() => document.getElementById("email").value !== "");
    assert.equal(await page.$eval("#email", (memo) => memo.value),
      expected.stdout.replace(/\n$/, ""));
  });

  await check("End starts the tool anew", async () => {
    await page.click("#cb_end");
    await ready(page);
    const state = await page.evaluate(() => ({
      email: document.getElementById("email").value,
      iterating: document.getElementById("cb_Continue").disabled,
      label: document.getElementById("l_IterCount").textContent,
      front: document.querySelector('.tabbutton[aria-selected="true"]').textContent,
      user: document.getElementById("e_userid").value,
    }));
    assert.deepEqual(state, { email: "", iterating: true, label: "Poc.Iteraci =", front: "VANA 1", user: "<USERID>" });
  });

  // Speed: the default job (100 presses of 300) and one press of 30000 in the page, each after a
  // ReSet, against the native one-thread kernel. The presses from inside the page, each as soon as
  // the previous run has enabled the buttons again: the page's own time, without the protocol's
  // round trips and polling per press.
  const pressesInPage = async (count, presses) => {
    await page.click("#cb_Reset");
    await page.waitForFunction(() => !document.getElementById("cb_Continue").disabled);
    await setText(page, "e_IterCount", count);
    return page.evaluate(async (times) => {
      const iterating = document.getElementById("cb_Continue");
      const reset = document.getElementById("cb_Reset");
      const runDone = () => new Promise((resolve) => {
        const observer = new MutationObserver(() => {
          if (!iterating.disabled && !reset.disabled) {
            observer.disconnect();
            resolve();
          }
        });
        observer.observe(iterating, { attributes: true, attributeFilter: ["disabled"] });
      });
      const started = performance.now();
      for (let press = 0; press < times; ++press) {
        const done = runDone();
        iterating.click();
        await done;
      }
      return (performance.now() - started) / 1000;
    }, presses);
  };
  let pageJobSeconds = 0;
  let pagePressSeconds = 0;
  await check("speed: the default job in the page (100 presses of Iterating with 300)", async () => {
    pageJobSeconds = await pressesInPage("300", 100);
    assert.equal(await page.$eval("#l_IterCount", (label) => label.textContent), "Poc.Iteraci = 30000");
  });
  await check("speed: one press of Iterating with 30000 in the page", async () => {
    pagePressSeconds = await pressesInPage("30000", 1);
    assert.equal(await page.$eval("#l_IterCount", (label) => label.textContent), "Poc.Iteraci = 30000");
  });

  // A browser launched in Czech: Firefox takes the locale from the C library's, Chromium from the
  // DevTools protocol's override of the page (page_driver's launch and newPage). The answer is
  // quellor --solve's under the Czech locale, byte for byte.
  await check("a Czech browser locale gives decimal commas: the 18 lines of quellor --solve under cs_CZ", async () => {
    const expected = solveNative([o.sheet, "--runs", "1", "--count", "300", "--user", kUser,
      "--password-file", passwordFile], { locale: "cs_CZ.UTF-8" });
    assert.equal(expected.status, 0, expected.stderr);
    assert.match(expected.stdout, /^-?[0-9],[0-9]{14}E[+-][0-9]{3,}$/m, "the native tool writes commas");
    const czechBrowser = await driver.launch(o.browser, { lang: "cs-CZ" });
    try {
      const czech = await driver.newPage(czechBrowser);
      czech.on("request", (request) => requests.push(request.url()));
      czech.on("pageerror", (error) => pageErrors.push(error.message));
      await czech.goto(siteUrl + "index.html");
      await ready(czech);
      assert.equal(await czech.evaluate(() => new Intl.NumberFormat().resolvedOptions().locale), "cs-CZ");
      assert.deepEqual(await mailOfRun(czech, sheet, "300"), expected.stdout.replace(/\n$/, "").split("\n"));
    } finally {
      await czechBrowser.close();
    }
  });

  // The window's twins in tests/window/window_test.cpp, each from a fresh start ("End").
  await countAnswers(page);

  await check("Make e-mail with the e-mail page in front: the memo ends empty, e-mail stays in front", async () => {
    await restart(page);
    await page.click("#cb_Reset");
    await page.waitForFunction(() => !document.getElementById("cb_Continue").disabled);
    await page.$eval("#email", (memo) => { memo.value = "an older message"; });
    await clickTab(page, "e-mail");
    await pressAndWaitForAnswer(page, () => page.click("#cd_Evalute"));
    const state = await page.evaluate(() => ({
      email: document.getElementById("email").value,
      front: document.querySelector('.tabbutton[aria-selected="true"]').textContent,
      box: document.getElementById("faultbox").open,
    }));
    assert.deepEqual(state, { email: "", front: "e-mail", box: false });
  });

  const faultRows = [
    { name: "a message before any set-up keeps its 7 lines and VANA 1 in front",
      steps: [], press: "#cd_Evalute", box: "Invalid floating point operation.", lines: 7, lastLine: "VANA1" },
    { name: "a set-up with a tank side of 0 keeps VANA 1 in front",
      steps: [zeroSheet], press: "#cb_Reset", box: "Floating point division by zero.", lines: 0 },
  ];
  for (const row of faultRows) {
    await check(`the page after a fault: ${row.name}`, async () => {
      await restart(page);
      for (const text of row.steps) await pasteSheet(page, text);
      await page.click(row.press);
      assert.equal(await faultBoxText(page), row.box);
      await closeFaultBox(page);
      const state = await page.evaluate(() => ({
        lines: document.getElementById("email").value.split("\n").filter((line) => line !== ""),
        front: document.querySelector('.tabbutton[aria-selected="true"]').textContent,
        visiblePages: Array.from(document.querySelectorAll(".page")).filter((p) => !p.hidden).map((p) => p.id),
      }));
      assert.equal(state.front, "VANA 1");
      assert.deepEqual(state.visiblePages, ["VANA1"]);
      assert.equal(state.lines.length, row.lines, state.lines.join("\n"));
      if (row.lastLine) assert.equal(state.lines[state.lines.length - 1], row.lastLine);
    });
  }

  // Pressed from the keyboard again and again: disabling the button during the run must not
  // leave the focus elsewhere, where the next Space would do something else. The key is named by
  // its character, " ", which both protocols know (BiDi has no key named "Space").
  await check("the focus after a run stays on Iterating: Space, Space runs twice", async () => {
    await restart(page);
    const sheetBefore = await page.$eval("#m_VanaSource", (memo) => memo.value);
    await page.click("#cb_Reset");
    await page.waitForFunction(() => !document.getElementById("cb_Continue").disabled);
    await setText(page, "e_IterCount", "10");
    await page.focus("#cb_Continue");
    await pressAndWaitForAnswer(page, () => page.keyboard.press(" "));
    await waitRunDone(page);
    assert.equal(await page.evaluate(() => document.activeElement.id), "cb_Continue");
    await pressAndWaitForAnswer(page, () => page.keyboard.press(" "));
    await waitRunDone(page);
    const state = await page.evaluate(() => ({
      focus: document.activeElement.id,
      label: document.getElementById("l_IterCount").textContent,
      sheet: document.getElementById("m_VanaSource").value,
    }));
    assert.deepEqual(state, { focus: "cb_Continue", label: "Poc.Iteraci = 20", sheet: sheetBefore });
  });

  await check("every field, the picture and the progress bar have an accessible name", async () => {
    await restart(page);
    const named = await page.evaluate(() => Array.from(
      document.querySelectorAll("#client input, #client textarea, #pb_vana, #bp_state"),
      (element) => {
        const label = element.labels && element.labels.length > 0 ? element.labels[0].textContent : "";
        return [element.id, element.getAttribute("aria-label") || label];
      }));
    assert.deepEqual(named.filter(([, name]) => !name), []);
    assert.deepEqual(Object.fromEntries(named.filter(([id]) => !id.startsWith("Edit"))), {
      e_password: "Password", e_userid: "User id", pb_vana: "Tank picture",
      m_VanaSource: "Parameter sheet", e_IterCount: "Iteration count", email: "Answer",
      bp_state: "Run progress",
    });
    // Chromium: the browser's own tree, where the text boxes of the page in front (VANA 1) carry
    // those names. Firefox over BiDi gives no tree: there the names are axe-core's, computed in the
    // page by the accessible-name rules from the elements' labels, for the text boxes of the page
    // in front and the picture and the progress bar.
    if (o.browser === "chromium") {
      const boxes = [];
      const walk = (node) => {
        if (node.role === "textbox") boxes.push(node.name);
        (node.children || []).forEach(walk);
      };
      walk(await page.accessibility.snapshot());
      assert.deepEqual(boxes, ["Parameter sheet", "Iteration count"]);
    } else {
      await driver.injectAxe(page);
      assert.deepEqual(await driver.axeNames(page, "#VANA1 input, #VANA1 textarea, #pb_vana, #bp_state"), [
        ["pb_vana", "Tank picture"], ["m_VanaSource", "Parameter sheet"],
        ["e_IterCount", "Iteration count"], ["bp_state", "Run progress"],
      ]);
    }
    const live = await page.evaluate(() => ["l_IterCount", "l_MaxDelta"].map(
      (id) => document.getElementById(id).getAttribute("aria-live")));
    assert.deepEqual(live, ["polite", "polite"]);
  });

  await check("a text field with the keyboard's focus shows a ring, another none", async () => {
    await page.focus("#m_VanaSource");
    await page.keyboard.press("Tab");
    const outline = await page.evaluate(() => ["e_IterCount", "m_VanaSource"].map((id) => {
      const style = getComputedStyle(document.getElementById(id));
      return `${document.activeElement.id === id ? "focused" : "not focused"} ${style.outlineStyle}`;
    }));
    assert.deepEqual(outline, ["focused solid", "not focused none"]);
  });

  // The reload guard asks only when there is work to lose. Headless Chromium shows the question
  // only after a user gesture in the page: each case clicks into the iteration count first.
  const dialogs = [];
  page.on("dialog", async (dialog) => {
    dialogs.push(dialog.type());
    await dialog.accept();
  });
  const guardCases = [
    { name: "a fresh page", asks: false, act: async () => {} },
    { name: "ReSet alone", asks: false, act: async () => {
      await page.click("#cb_Reset");
      await page.waitForFunction(() => !document.getElementById("cb_Continue").disabled);
    } },
    { name: "an edited sheet", asks: true, act: () => page.type("#m_VanaSource", "x") },
    { name: "an edited sheet, then End", asks: false, act: async () => {
      await page.type("#m_VanaSource", "x");
      await restart(page);
    } },
    { name: "a run", asks: true, act: async () => {
      await page.click("#cb_Reset");
      await page.waitForFunction(() => !document.getElementById("cb_Continue").disabled);
      await setText(page, "e_IterCount", "10");
      await page.click("#cb_Continue");
      await waitRunDone(page);
    } },
    { name: "an answer", asks: true, act: async () => {
      await page.click("#cb_Reset");
      await page.waitForFunction(() => !document.getElementById("cb_Continue").disabled);
      await page.click("#cd_Evalute");
      await page.waitForFunction(() => document.getElementById("email").value !== "");
    } },
  ];
  for (const row of guardCases) {
    await check(`reload guard: ${row.name} ${row.asks ? "asks" : "reloads without asking"}`, async () => {
      await page.click("#e_IterCount");
      await row.act();
      dialogs.length = 0;
      await page.reload();
      await ready(page);
      assert.deepEqual(dialogs, row.asks ? ["beforeunload"] : []);
    });
  }

  await check("nothing of the user's is stored in the browser", async () => {
    await setText(page, "e_password", "tajne-heslo");
    const stored = await page.evaluate(() => ({
      local: localStorage.length, session: sessionStorage.length, cookie: document.cookie,
    }));
    assert.deepEqual(stored, { local: 0, session: 0, cookie: "" });
  });

  const builtMailbox = fs.readFileSync(path.join(o.site, "index.html"), "utf8").match(kMailboxMeta);
  const mailboxRows = [
    { name: "the built page: the build's address, noted while it is a placeholder", url: siteUrl + "index.html",
      mailbox: builtMailbox && builtMailbox[1].replace(/&quot;/g, "\"").replace(/&lt;/g, "<")
        .replace(/&gt;/g, ">").replace(/&amp;/g, "&") },
    { name: "the line edited to a real address: that address, no note",
      url: siteWithMailbox("real", "vana1@service.test"), mailbox: "vana1@service.test" },
    { name: "the line edited to another placeholder, in capitals: that address, the note",
      url: siteWithMailbox("capitals", "Vana1@Other.INVALID"), mailbox: "Vana1@Other.INVALID" },
    { name: "an address that looks like markup stays text",
      url: siteWithMailbox("markup", "<b>x</b>@service.test"), mailbox: "<b>x</b>@service.test" },
  ];
  for (const row of mailboxRows) {
    await check(`the service's mailbox: ${row.name}`, async () => {
      assert.notEqual(row.mailbox, null, "the built page has its mailbox line");
      const state = await mailboxOfSite(browser, row.url);
      const placeholder = row.mailbox.toLowerCase().endsWith(".invalid");
      assert.deepEqual(state, { line1: row.mailbox, noteShown: placeholder, noteText: placeholder ? kNoteText : "", markup: 0 });
    });
  }

  await check("no request leaves the page's folder", async () => {
    const outside = requests.filter((url) => !url.startsWith(siteUrl) && !url.startsWith("blob:") &&
      !url.startsWith("data:"));
    assert.deepEqual(outside, []);
    assert.deepEqual(pageErrors, []);
  });

  const browserLabel = await driver.browserName(browser);
  await browser.close();

  // The native fast kernel on one CPU: the solver sizes its threads by the CPUs it may use, so
  // pinned to one it sweeps on one thread. The fastest of three whole-process runs; beside it the
  // same held to 128-bit vectors (--simd sse4), the width of the page's WebAssembly SIMD, where
  // this machine runs that target (null elsewhere).
  const nativeSeconds = (args) => {
    const runs = [0, 1, 2].map(() => solveNative([...args, "--kernel", "fast"], { oneCpu: true }));
    return runs.every((run) => run.status === 0) ? Math.min(...runs.map((run) => run.seconds)) : null;
  };
  const oneRun = [o.sheet, "--runs", "1", "--count", "30000"];
  const jobs = [
    ["the default job (100 presses of 300)", pageJobSeconds, [o.sheet]],
    ["one press of 30000", pagePressSeconds, oneRun],
    ["one press of 30000, the first after load*", pageRunSeconds, oneRun],
  ];
  for (const [what, pageSeconds, args] of jobs) {
    figures.push([what, pageSeconds, nativeSeconds(args), nativeSeconds([...args, "--simd", "sse4"])]);
  }
  console.log(`\nSpeed (seconds; the page in ${browserLabel} headless, once, pressed from inside the page ` +
    "after a ReSet; the native fast kernel on one CPU, whole process, fastest of 3, with its own SIMD " +
    "target and with sse4's 128-bit vectors; load average " +
    `${os.loadavg().map((load) => load.toFixed(1)).join(" ")}):`);
  const shown = (seconds) => (seconds === null ? "n/a" : seconds.toFixed(2)).padStart(6);
  const ratio = (pageSeconds, seconds) => (seconds === null ? "n/a" : (pageSeconds / seconds).toFixed(2));
  for (const [what, pageSeconds, native, native128] of figures) {
    console.log(`  ${what.padEnd(44)} page ${shown(pageSeconds)}   native ${shown(native)}   ratio ` +
      `${ratio(pageSeconds, native)}   sse4 ${shown(native128)}   ratio ${ratio(pageSeconds, native128)}`);
  }
  console.log("  * clicked over the browser's protocol and polled until done, on the page's first worker");
  console.log(`Screenshot: ${path.join(o.artefacts, "page.png")}`);
}

driver.run(main);
