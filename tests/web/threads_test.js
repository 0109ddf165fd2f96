// The page's core with threads, in Chromium or Firefox:
//   node threads_test.js --browser B --site DIR --quellor NATIVE --sheet FILE --artefacts DIR
// Serves the site from a small server of its own on 127.0.0.1, once with the two headers of
// cross-origin isolation and once without. With them the page must be isolated, start the core
// with threads (threads.js) and give long presses (30 000 and 300 000 sweeps of the default sheet)
// the 18 lines, the labels and the picture's pixels of quellor --solve; without them, and from
// file://, it must run the one-thread core, loading none of the threads' files. The budget
// follows the machine's threads as the page sees them (set by the test), "End" during a run with
// threads starts the tool anew. Without the headers, sw.js must make the page isolated from the
// next visit on, and never reload the first.
// Prints the presses' times with threads beside the one-thread page's (figures, not checks).
"use strict";

const assert = require("assert/strict");
const fs = require("fs");
const http = require("http");
const path = require("path");

const driver = require("./page_driver");
const { check, ready, work } = driver;

const o = driver.options(process.argv, ["site", "quellor", "sheet", "artefacts"]);
fs.mkdirSync(o.artefacts, { recursive: true });

const kUser = "student 7";
const kPassword = "tajne heslo";
const kCounts = ["30000", "300000"];
// The files that only a page with threads loads (web/make_site.js).
const kThreadsFiles = ["/threads-worker.js", "/core-threads.js", "/quellor-core.worker.js"];
const kIsolation = {
  "Cross-Origin-Opener-Policy": "same-origin",
  "Cross-Origin-Embedder-Policy": "require-corp",
};
const kTypes = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".css": "text/css",
  ".png": "image/png", ".svg": "image/svg+xml", ".woff2": "font/woff2", ".txt": "text/plain",
  ".webmanifest": "application/manifest+json",
};

// ---- the native answers ---------------------------------------------------------------------

const passwordFile = path.join(work, "password");
fs.writeFileSync(passwordFile, kPassword + "\n");
const native = new Map(kCounts.map((count) => {
  const picture = path.join(work, `picture-${count}.png`);
  const run = driver.solveNative(o.quellor, [o.sheet, "--runs", "1", "--count", count, "--user", kUser,
    "--password-file", passwordFile, "--picture", picture]);
  return [count, {
    status: run.status, stderr: run.stderr, picture,
    lines: run.stdout.replace(/\n$/, "").split("\n"),
    labels: run.stderr.replace(/\n$/, "").split("\n"),
  }];
}));

// ---- the server -----------------------------------------------------------------------------

// The files of `root` (the site's), with the headers of isolation where `isolating`; every request's path and
// destination (Sec-Fetch-Dest: "worker", "script", … for the page's own loads, "empty" for
// sw.js's caching) in `requests`. Only files of the folder are ever served.
async function serve(isolating, root = path.resolve(o.site)) {
  const requests = [];
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    requests.push({ name, destination: request.headers["sec-fetch-dest"] || "" });
    const file = path.join(root, name.endsWith("/") ? `${name}index.html` : name);
    const headers = isolating ? { ...kIsolation } : {};
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404, headers);
      response.end();
      return;
    }
    headers["Content-Type"] = kTypes[path.extname(file)] || "application/octet-stream";
    headers["Cache-Control"] = "no-store";
    response.writeHead(200, headers);
    response.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    requests,
    // The threads' files the page itself asked for (not sw.js's caching).
    threadsLoads: () => requests.filter((r) => kThreadsFiles.includes(r.name) && r.destination !== "empty")
      .map((r) => r.name),
    close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
}

// ---- the page -------------------------------------------------------------------------------

async function isolation(page) {
  return page.evaluate(() => ({
    isolated: self.crossOriginIsolated,
    threads: document.documentElement.dataset.coreThreads || null,
  }));
}

// One press of `count` on the default sheet by mouse and keyboard ("ReSet", the count,
// "Iterating", then "Make e-mail" on VANA 1 with the user's id and password), with its answer;
// `seconds` is the run's time, from the click on "Iterating" until the buttons are back.
async function press(page, count) {
  await driver.clickTab(page, "VANA 1");
  await page.click("#cb_Reset");
  await page.waitForFunction(() => !document.getElementById("cb_Continue").disabled);
  await driver.setText(page, "e_IterCount", count);
  const started = process.hrtime.bigint();
  await page.click("#cb_Continue");
  await driver.waitRunDone(page);
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  const labels = await page.evaluate(() => [document.getElementById("l_IterCount").textContent,
    document.getElementById("l_MaxDelta").textContent]);
  await driver.clickTab(page, "Quellor");
  await driver.setText(page, "e_userid", kUser);
  await driver.setText(page, "e_password", kPassword);
  await driver.clickTab(page, "VANA 1");
  await page.click("#cd_Evalute");
  await page.waitForFunction(() => document.getElementById("email").value !== "");
  const lines = (await page.$eval("#email", (memo) => memo.value)).split("\n");
  return { lines, labels, pixels: await driver.canvasPixels(page), seconds };
}

async function expectNative(page, answer, count) {
  const expected = native.get(count);
  assert.equal(expected.status, 0, expected.stderr);
  assert.deepEqual(answer.lines, expected.lines);
  assert.deepEqual(answer.labels, expected.labels);
  const png = await driver.pngPixels(page, expected.picture);
  const different = driver.countDifferent(answer.pixels, png.pixels);
  assert.equal(different, 0, `${different} pixels differ`);
}

// The page at `url`; `cpus`, where given, is the machine's threads as the page sees them
// (navigator.hardwareConcurrency), so that the budget does not hang on the test machine's.
async function openPage(browser, url, errors, { cpus } = {}) {
  const page = await driver.newPage(browser);
  page.on("pageerror", (error) => errors.push(error.message));
  if (cpus !== undefined) {
    await page.evaluateOnNewDocument((count) => {
      Object.defineProperty(Navigator.prototype, "hardwareConcurrency", { get: () => count });
    }, cpus);
  }
  await page.goto(url);
  await ready(page);
  return page;
}

async function main() {
  const browser = await driver.launch(o.browser);
  const name = await driver.browserName(browser);
  const times = new Map(); // "threads" | "one thread" → count → seconds
  const errors = [];
  const isolating = await serve(true);
  const plain = await serve(false);
  try {
    let threaded = null;
    await check("served with the headers, the page is cross-origin isolated and starts the core with threads", async () => {
      threaded = await openPage(browser, `${isolating.url}index.html`, errors, { cpus: 8 });
      assert.deepEqual(await isolation(threaded), { isolated: true, threads: "4" });
      assert.deepEqual([...new Set(isolating.threadsLoads())].sort(), [...kThreadsFiles].sort());
    });

    // A budget beyond the pool asks for threads that no worker of the pool could carry (and a
    // worker started during the run could not load while the run waits for it): the core clamps
    // it, and its pool refuses such a thread rather than start one.
    await check("the core given 64 threads runs with its pool: quellor --solve's labels and picture", async () => {
      assert.ok(threaded !== null, "the page did not open");
      const answer = await threaded.evaluate(async (sheet) => {
        const worker = new Worker("threads-worker.js?threads=64");
        const next = (message) => new Promise((resolve) => {
          worker.onmessage = (event) => {
            if (event.data.op === "ready" || event.data.op === "done") resolve(event.data);
          };
          worker.onerror = (event) => resolve({ fault: event.message || "the worker failed" });
          if (message) worker.postMessage(message);
        });
        try {
          await next(null);
          await next({ op: "reset", sheet });
          const done = await next({ op: "iterate", count: "300000" });
          return { fault: done.fault, labels: [done.iterCount, done.maxDelta], pixels: Array.from(done.pixels || []) };
        } finally {
          worker.terminate();
        }
      }, fs.readFileSync(o.sheet, "utf8").replace(/\r?\n$/, ""));
      const expected = native.get("300000");
      assert.equal(answer.fault, null);
      assert.deepEqual(answer.labels, expected.labels);
      const png = await driver.pngPixels(threaded, expected.picture);
      // The core's pixels carry red in bits 0..7 and blue in 16..23 (page.js); the PNG's the reverse.
      const shown = answer.pixels.map((c) => ((c & 0xff) << 16) | (c & 0xff00) | ((c >> 16) & 0xff));
      const different = driver.countDifferent(shown, png.pixels);
      assert.equal(different, 0, `${different} pixels differ`);
    });

    // min(hardwareConcurrency - 1, 4) threads (threads.js), the one-thread core below two.
    const budgets = [
      { name: "a machine of 2 threads: the one-thread core, quellor --solve's answer", cpus: 2, threads: null },
      { name: "a machine of 3 threads: 2 threads, quellor --solve's answer", cpus: 3, threads: "2" },
      { name: "a machine of 64 threads: 4 threads, the core's most, quellor --solve's answer", cpus: 64,
        threads: "4" },
    ];
    for (const budget of budgets) {
      await check(`isolated, ${budget.name}`, async () => {
        const page = await openPage(browser, `${isolating.url}index.html`, errors, { cpus: budget.cpus });
        try {
          // The page's worker answered ("ready"), from the core with threads where they are set.
          assert.deepEqual(await isolation(page), { isolated: true, threads: budget.threads });
          await expectNative(page, await press(page, "30000"), "30000");
        } finally {
          await page.close();
        }
      });
    }

    await check("\"End\" during a run with threads: the page starts anew with threads, and the next press is quellor --solve's", async () => {
      assert.ok(threaded !== null, "the page did not open");
      await driver.clickTab(threaded, "VANA 1");
      await threaded.click("#cb_Reset");
      await threaded.waitForFunction(() => !document.getElementById("cb_Continue").disabled);
      await driver.setText(threaded, "e_IterCount", "300000");
      await threaded.click("#cb_Continue");
      await driver.restart(threaded);
      assert.equal((await isolation(threaded)).isolated, true);
      await expectNative(threaded, await press(threaded, "30000"), "30000");
    });

    const presses = kCounts.map((count) => ({
      name: `with threads, ${count} sweeps of the default sheet: the 18 lines, the labels and the picture's pixels are quellor --solve's`,
      count, mode: "threads",
    })).concat(kCounts.map((count) => ({
      name: `without the headers, one thread, ${count} sweeps: quellor --solve's answer, labels and pixels`,
      count, mode: "one thread",
    })));
    let oneThread = null;
    for (const { name: caseName, count, mode } of presses) {
      await check(caseName, async () => {
        if (mode === "one thread" && oneThread === null) {
          oneThread = await openPage(browser, `${plain.url}index.html`, errors);
          assert.deepEqual(await isolation(oneThread), { isolated: false, threads: null });
        }
        const page = mode === "threads" ? threaded : oneThread;
        assert.ok(page !== null, "the page did not open");
        const answer = await press(page, count);
        await expectNative(page, answer, count);
        if (!times.has(mode)) times.set(mode, new Map());
        times.get(mode).set(count, answer.seconds);
      });
    }

    await check("without the headers the page itself loads none of the threads' files", async () => {
      assert.deepEqual(plain.threadsLoads(), []);
    });

    await check("from file:// the page is not isolated and runs the one-thread core", async () => {
      const page = await openPage(browser, `${driver.siteUrlOf(o.site)}index.html`, errors);
      try {
        assert.deepEqual(await isolation(page), { isolated: false, threads: null });
        await expectNative(page, await press(page, "30000"), "30000");
      } finally {
        await page.close();
      }
    });

    await check("the single file, served alone with the headers: isolated, but its one-thread core, quellor --solve's answer", async () => {
      const alone = path.join(work, "single");
      fs.mkdirSync(alone, { recursive: true });
      fs.copyFileSync(path.join(path.dirname(path.resolve(o.site)), "quellor.html"), path.join(alone, "quellor.html"));
      const server = await serve(true, alone);
      try {
        const page = await openPage(browser, `${server.url}quellor.html`, errors, { cpus: 8 });
        try {
          assert.deepEqual(await isolation(page), { isolated: true, threads: null });
          await expectNative(page, await press(page, "30000"), "30000");
          assert.deepEqual(server.requests.map((r) => r.name), ["/quellor.html"]);
        } finally {
          await page.close();
        }
      } finally {
        await server.close();
      }
    });

    await check("sw.js: the first visit is never reloaded, and stays on the one-thread core", async () => {
      assert.ok(oneThread !== null, "the page did not open");
      await oneThread.evaluate(() => { window.quellorTestMark = "first visit"; });
      await oneThread.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 60000 });
      // Time for a reload to happen, if the page did reload.
      await new Promise((resolve) => setTimeout(resolve, 1000));
      assert.equal(await oneThread.evaluate(() => window.quellorTestMark), "first visit");
      assert.deepEqual(await isolation(oneThread), { isolated: false, threads: null });
    });

    await check("sw.js: the next visit, without the server's headers, is isolated and has threads, with quellor --solve's answer", async () => {
      await oneThread.close();
      oneThread = null;
      const before = plain.requests.length;
      const page = await openPage(browser, `${plain.url}index.html`, errors, { cpus: 8 });
      try {
        assert.deepEqual(await isolation(page), { isolated: true, threads: "4" });
        // From sw.js's cache: the page's own loads never reached the server.
        assert.deepEqual(plain.requests.slice(before).filter((r) => r.destination !== "empty"), []);
        await expectNative(page, await press(page, "30000"), "30000");
      } finally {
        await page.close();
      }
    });

    await check("no page error", async () => {
      assert.deepEqual(errors, []);
    });

    const threads = threaded ? (await isolation(threaded)).threads : "?";
    for (const count of kCounts) {
      const seconds = (mode) => (times.get(mode) && times.get(mode).get(count));
      const shown = (value) => (value === undefined ? "-" : `${value.toFixed(2)} s`);
      console.log(`figure  ${name}, ${count} sweeps, the run: ${threads} threads ` +
        `${shown(seconds("threads"))}, one thread ${shown(seconds("one thread"))}`);
    }
  } finally {
    await browser.close();
    await isolating.close();
    await plain.close();
  }
}

driver.run(main);
