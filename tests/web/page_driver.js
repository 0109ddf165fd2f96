// What every browser test of the page shares: its command line, the browser (Debian's chromium
// over the DevTools protocol, or firefox-esr over WebDriver BiDi), the table of checks with its
// summary and exit status, the native tool beside the page, the helpers that drive the page as a
// user does, and axe-core in the page. A test file requires this module, makes its checks with
// `check` and ends with `finish`.
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { pathToFileURL } = require("url");
const puppeteer = require("puppeteer-core");

// "--name value" pairs; every name in `required` must be given. `--browser` defaults to chromium.
function options(argv, required) {
  const result = { browser: "chromium" };
  for (let i = 2; i + 1 < argv.length; i += 2) result[argv[i].replace(/^--/, "")] = argv[i + 1];
  for (const name of required) {
    if (!result[name]) throw new Error(`${path.basename(argv[1])}: --${name} is missing`);
  }
  if (!["chromium", "firefox"].includes(result.browser)) {
    throw new Error(`${path.basename(argv[1])}: --browser is chromium or firefox, not ${result.browser}`);
  }
  return result;
}

// The site folder's address, with a final slash.
function siteUrlOf(site) {
  return pathToFileURL(path.resolve(site)).href + "/";
}

// A private folder for the browser's profile and the test's copies, removed by `finish`.
const work = fs.mkdtempSync(path.join(os.tmpdir(), "quellor-browser-"));

// ---- the native tool --------------------------------------------------------------------------

// The first CPU this process may run on (Linux's /proc; 0 where that says nothing): a run held
// to one CPU stays among those the test was given, away from CPUs kept for other work.
function firstAllowedCpu() {
  try {
    const status = fs.readFileSync("/proc/self/status", "utf8");
    const allowed = status.match(/^Cpus_allowed_list:\s*([0-9]+)/m);
    return allowed ? allowed[1] : "0";
  } catch {
    return "0";
  }
}

// `locale` is the native tool's LC_ALL (its decimal separator); `oneCpu` holds it to one CPU.
function solveNative(quellor, args, { oneCpu = false, locale = "C" } = {}) {
  const command = oneCpu ? "taskset" : quellor;
  const commandArgs = oneCpu ? ["-c", firstAllowedCpu(), quellor, "--solve", ...args] : ["--solve", ...args];
  const started = process.hrtime.bigint();
  const run = childProcess.spawnSync(command, commandArgs, {
    encoding: "utf8", env: { ...process.env, LC_ALL: locale },
  });
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  return { status: run.status, stdout: run.stdout, stderr: run.stderr, seconds };
}

// ---- the browser ------------------------------------------------------------------------------

function executableOnPath(names, hint) {
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error(`no ${names[0]} on PATH (${hint})`);
}

// Firefox's touch screen, which it takes from its preferences only: over WebDriver BiDi
// puppeteer's `hasTouch` (emulation.setTouchOverride) changes neither navigator.maxTouchPoints
// nor the pointer media features there. A coarse primary pointer, touch events on.
const kFirefoxTouchScreen = { "ui.primaryPointerCapabilities": 1, "dom.w3c_touch_events.enabled": 1 };

// The locale each launched browser was asked for, for `newPage`.
const launchedLocales = new WeakMap();

// The browser headless, in English, with a profile of its own. `lang` (a BCP 47 tag such as
// "cs-CZ") is the locale of Intl in its pages (the page's decimal separator). Firefox without a
// language pack keeps its own locale for Intl whatever it is asked for, but takes the regional
// one from the environment's `LC_ALL` (checked: cs-CZ and de-DE, installed as a C library locale
// or not); Chromium headless keeps en-US whatever `--lang` says, and is set per page (`newPage`).
// `touchScreen` makes Firefox's pointer a touch screen's (Chromium's comes with the viewport's
// `hasTouch`).
async function launch(browser, { lang = "en-US", touchScreen = false } = {}) {
  if (browser === "firefox") {
    const regional = lang === "en-US" ? { prefs: {}, env: {} } : {
      prefs: { "intl.regional_prefs.use_os_locales": true },
      env: { LC_ALL: `${lang.replace("-", "_")}.UTF-8` },
    };
    const handle = await puppeteer.launch({
      browser: "firefox",
      executablePath: executableOnPath(["firefox-esr", "firefox"], "apt-get install firefox-esr"),
      headless: true,
      env: { ...process.env, ...regional.env },
      extraPrefsFirefox: {
        "intl.accept_languages": lang, "intl.locale.requested": lang, ...regional.prefs,
        ...(touchScreen ? kFirefoxTouchScreen : {}),
      },
    });
    launchedLocales.set(handle, { browser, lang });
    return handle;
  }
  const args = [
    "--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync",
    `--user-data-dir=${fs.mkdtempSync(path.join(work, "profile-"))}`, `--lang=${lang}`,
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const handle = await puppeteer.launch({
    executablePath: executableOnPath(["chromium", "chromium-browser"], "apt-get install chromium"),
    headless: true, args, pipe: true,
  });
  launchedLocales.set(handle, { browser, lang });
  return handle;
}

// A new page in the launched browser's locale: in Chromium, the DevTools protocol's override of
// the page's locale (Intl's); Firefox's pages have it from the launch.
async function newPage(handle) {
  const page = await handle.newPage();
  const { browser, lang } = launchedLocales.get(handle) || { browser: "chromium", lang: "en-US" };
  if (browser === "chromium" && lang !== "en-US") {
    const session = await page.createCDPSession();
    await session.send("Emulation.setLocaleOverride", { locale: lang });
  }
  return page;
}

// "Chromium 156.0.8078.159" or "Firefox 153.9.0", for the figures' labels.
async function browserName(handle) {
  const [product, version] = (await handle.version()).split("/");
  return `${/firefox/i.test(product) ? "Firefox" : "Chromium"} ${version || ""}`.trim();
}

// ---- the checks -------------------------------------------------------------------------------

const results = [];

async function check(name, body) {
  try {
    await body();
    results.push({ name, outcome: "passed" });
    console.log(`ok      ${name}`);
  } catch (error) {
    results.push({ name, outcome: "failed" });
    console.log(`FAILED  ${name}\n${error && error.stack ? error.stack : error}`);
  }
}

// The summary line and the exit status; removes the private folder.
function finish() {
  const count = (outcome) => results.filter((r) => r.outcome === outcome).length;
  console.log(`\n${count("passed")} passed, ${count("failed")} failed`);
  fs.rmSync(work, { recursive: true, force: true });
  process.exitCode = count("failed") > 0 ? 1 : 0;
}

// Runs the test's main; an exception outside a check fails the run.
function run(main) {
  main().then(finish).catch((error) => {
    console.log(`FAILED: ${error.stack || error}`);
    fs.rmSync(work, { recursive: true, force: true });
    process.exitCode = 1;
  });
}

// ---- the page ---------------------------------------------------------------------------------

async function ready(page) {
  await page.waitForFunction(() => document.body.dataset.ready === "true", { timeout: 30000 });
}

async function setText(page, id, text) {
  await page.$eval(`#${id}`, (element, value) => {
    element.focus();
    element.value = value;
    element.dispatchEvent(new Event("input", { bubbles: true }));
  }, text);
}

// Pastes the text into the sheet as a user's paste does: the whole memo selected and replaced.
async function pasteSheet(page, text) {
  await page.focus("#m_VanaSource");
  await page.$eval("#m_VanaSource", (memo, value) => {
    memo.select();
    const paste = new ClipboardEvent("paste", { clipboardData: new DataTransfer(), bubbles: true });
    paste.clipboardData.setData("text/plain", value);
    if (memo.dispatchEvent(paste)) memo.setRangeText(value, 0, memo.value.length, "end");
    memo.dispatchEvent(new Event("input", { bubbles: true }));
  }, text);
}

async function clickTab(page, title) {
  const tabs = await page.$$(".tabbutton");
  for (const tab of tabs) {
    if ((await tab.evaluate((element) => element.textContent)) === title) {
      await tab.click();
      return;
    }
  }
  throw new Error(`no tab "${title}"`);
}

async function waitRunDone(page, timeout = 600000) {
  await page.waitForFunction(
    () => !document.getElementById("cb_Continue").disabled &&
      !document.getElementById("cb_Reset").disabled,
    { timeout, polling: 50 });
}

async function faultBoxText(page) {
  await page.waitForFunction(() => document.getElementById("faultbox").open, { timeout: 30000 });
  return page.$eval("#faultbox_text", (element) => element.textContent);
}

async function closeFaultBox(page) {
  await page.click("#faultbox_ok");
  await page.waitForFunction(() => !document.getElementById("faultbox").open, { timeout: 5000 });
  // The handler that showed the box goes on from the box's close event, a task queued after the
  // box is closed: a later task runs after it.
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 50)));
}

// Counts the worker's answers to the handlers in window.quellorAnswers, for the workers started
// from now on ("End" starts one): a press whose outcome shows nowhere can be waited for.
async function countAnswers(page) {
  await page.evaluate(() => {
    window.quellorAnswers = 0;
    const setter = Object.getOwnPropertyDescriptor(Worker.prototype, "onmessage").set;
    Object.defineProperty(Worker.prototype, "onmessage", {
      configurable: true,
      set(handler) {
        setter.call(this, (event) => {
          handler(event);
          if (event.data.op === "done") ++window.quellorAnswers;
        });
      },
    });
  });
}

async function pressAndWaitForAnswer(page, press) {
  const before = await page.evaluate(() => window.quellorAnswers);
  await press();
  await page.waitForFunction((n) => window.quellorAnswers > n, { timeout: 60000 }, before);
}

// "End": the tool anew, as at the page's start.
async function restart(page) {
  await page.click("#cb_end");
  await ready(page);
}

// Moves the mouse onto the canvas's pixel (x, y). WebDriver BiDi moves the pointer to whole CSS
// pixels only (puppeteer rounds there), so the point is the first whole one inside the pixel, not
// its middle: it lies in the pixel under either protocol.
async function moveMouseToPixel(page, selector, x, y) {
  const point = await page.$eval(selector, (canvas, px, py) => {
    const box = canvas.getBoundingClientRect();
    const inside = (start, size, count, i) => Math.ceil(start + (i * size) / count);
    return { x: inside(box.left, box.width, canvas.width, px), y: inside(box.top, box.height, canvas.height, py) };
  }, x, y);
  await page.mouse.move(point.x, point.y);
}

// ---- axe-core -----------------------------------------------------------------------------------

// axe-core's script run in the page through the protocol (Runtime.evaluate, BiDi's
// script.evaluate): it is no inline script, so the page's CSP, which allows none, stays in force.
async function injectAxe(page) {
  await page.evaluate(fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8"));
}

// The names of `selector`'s elements as axe computes them by the accessible-name rules (ARIA's
// accname: aria-labelledby, aria-label, the label elements, title …), where the browser's own
// tree is not to be had (Firefox over BiDi). Needs `injectAxe`.
async function axeNames(page, selector) {
  return page.evaluate((s) => {
    window.axe.setup(document);
    try {
      return Array.from(document.querySelectorAll(s), (element) => [element.id, window.axe.commons.text
        .accessibleTextVirtual(window.axe.utils.getNodeFromTree(element))]);
    } finally {
      window.axe.teardown();
    }
  }, selector);
}

// The road of a run by mouse and keyboard: the sheet pasted (where given), "ReSet", the count,
// "Iterating", the user id and password on "Quellor", "Make e-mail" on "VANA 1". Gives the 18
// lines and the two labels after the run.
async function runAndMail(page, { sheet, count, user, password }) {
  if (sheet !== undefined) await pasteSheet(page, sheet);
  await page.click("#cb_Reset");
  await page.waitForFunction(() => !document.getElementById("cb_Continue").disabled);
  await setText(page, "e_IterCount", count);
  await page.click("#cb_Continue");
  await waitRunDone(page);
  const labels = await page.evaluate(() => [document.getElementById("l_IterCount").textContent,
    document.getElementById("l_MaxDelta").textContent]);
  await clickTab(page, "Quellor");
  await setText(page, "e_userid", user);
  await setText(page, "e_password", password);
  await clickTab(page, "VANA 1");
  await page.click("#cd_Evalute");
  await page.waitForFunction(() => document.getElementById("email").value !== "");
  return { lines: (await page.$eval("#email", (memo) => memo.value)).split("\n"), labels };
}

// The canvas's pixels as 0xRRGGBB numbers, row-major.
async function canvasPixels(page, selector = "#pb_vana") {
  return page.$eval(selector, (canvas) => {
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    const pixels = [];
    for (let i = 0; i < data.length; i += 4) pixels.push((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return pixels;
  });
}

// A PNG's pixels as 0xRRGGBB numbers, decoded by the browser.
async function pngPixels(page, file) {
  const base64 = fs.readFileSync(file).toString("base64");
  return page.evaluate(async (data) => {
    const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }),
      { colorSpaceConversion: "none", premultiplyAlpha: "none" });
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext("2d");
    context.drawImage(bitmap, 0, 0);
    const pixels = [];
    const image = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    for (let i = 0; i < image.length; i += 4) pixels.push((image[i] << 16) | (image[i + 1] << 8) | image[i + 2]);
    return { width: bitmap.width, height: bitmap.height, pixels };
  }, base64);
}

function countDifferent(a, b) {
  let different = Math.abs(a.length - b.length);
  for (let i = 0; i < Math.min(a.length, b.length); ++i) if (a[i] !== b[i]) ++different;
  return different;
}

module.exports = {
  options, siteUrlOf, work, solveNative, launch, check, results, finish, run,
  ready, setText, pasteSheet, clickTab, waitRunDone, faultBoxText, closeFaultBox, countAnswers,
  pressAndWaitForAnswer, restart, runAndMail, canvasPixels, pngPixels, countDifferent,
  newPage, browserName, moveMouseToPixel, injectAxe, axeNames,
};
