// The page offline, installable and small, in Chromium or Firefox:
//   node offline_test.js --browser B --site DIR --quellor NATIVE --sheet FILE --artefacts DIR
// Serves a copy of the site with `python3 -m http.server` on 127.0.0.1, waits for its service
// worker to control the page, stops the server and reloads: the page must load and do a short
// road (ReSet, Iterating 300, Make e-mail) with quellor --solve's answer. A changed deployment of
// the same address (an edited index.html, its file list rewritten by web/precache.js) must
// replace the old one on the next visit. Checks the app manifest and its icons, the single file
// build-web/quellor.html copied alone into an empty folder (the same road from file://), the
// fonts from file://, that every character the page shows is in its face's subset
// (build-web/fonts/fonts.json, from the subsets' cmaps), the sizes of the site and the single
// file, and that no request leaves the site or the file.
"use strict";

const assert = require("assert/strict");
const childProcess = require("child_process");
const fs = require("fs");
const net = require("net");
const path = require("path");
const { pathToFileURL } = require("url");

const driver = require("./page_driver");
const { check, ready, clickTab, work } = driver;

const o = driver.options(process.argv, ["site", "quellor", "sheet", "artefacts"]);
fs.mkdirSync(o.artefacts, { recursive: true });
const buildWeb = path.dirname(path.resolve(o.site));
const singleFile = path.join(buildWeb, "quellor.html");
const precacheTool = path.join(__dirname, "..", "..", "web", "precache.js");
const fonts = JSON.parse(fs.readFileSync(path.join(buildWeb, "fonts", "fonts.json"), "utf8"));

// The project's goals for what a visitor loads (bytes).
const kSiteBudget = 400000;
const kSingleFileBudget = 450000;

const kUser = "student 7";
const kPassword = "tajne heslo";
const kChangedMailbox = "vana1@changed.test";
const kMailboxMeta = /^<meta name="quellor-service-mailbox" content="[^"]*">$/m;

// ---- the native answer --------------------------------------------------------------------

const passwordFile = path.join(work, "password");
fs.writeFileSync(passwordFile, `${kPassword}\n`);
const native = driver.solveNative(o.quellor, [o.sheet, "--runs", "1", "--count", "300",
  "--user", kUser, "--password-file", passwordFile]);
const nativeAnswer = {
  lines: native.stdout.replace(/\n$/, "").split("\n"),
  labels: native.stderr.replace(/\n$/, "").split("\n"),
};

// ReSet, Iterating with 300, the user's id and password, Make e-mail on VANA 1.
async function shortRoad(page) {
  await ready(page);
  return driver.runAndMail(page, { count: "300", user: kUser, password: kPassword });
}

// ---- the server ---------------------------------------------------------------------------

async function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function accepting(port) {
  return new Promise((resolve) => {
    const socket = net.connect(port, "127.0.0.1");
    socket.on("connect", () => { socket.destroy(); resolve(true); });
    socket.on("error", () => resolve(false));
  });
}

// `python3 -m http.server` serving dir; stop() ends it and waits until the port is free. A test
// that fails before stop() leaves no server behind.
async function serve(dir, port) {
  const server = childProcess.spawn("python3",
    ["-m", "http.server", String(port), "--bind", "127.0.0.1", "--directory", dir],
    { stdio: ["ignore", "ignore", "ignore"] });
  const exited = new Promise((resolve) => server.on("exit", resolve));
  server.unref();
  process.on("exit", () => server.kill("SIGTERM"));
  for (let i = 0; !(await accepting(port)); ++i) {
    if (i === 100 || server.exitCode !== null) throw new Error(`http.server on port ${port} did not start`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return {
    async stop() {
      server.kill("SIGTERM");
      await exited;
    },
  };
}

// ---- the page in the browser --------------------------------------------------------------

// The service worker's version: the first line of sw.js, as precache.js writes it.
function versionOf(site) {
  const line = fs.readFileSync(path.join(site, "sw.js"), "utf8").split("\n")[0];
  return JSON.parse(line.replace(/^const QUELLOR_PRECACHE = /, "").replace(/;$/, "")).version;
}

async function waitForControl(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 60000 });
}

// The cache names of the page's origin, once they are exactly the site's of `version`.
async function waitForCaches(page, version) {
  await page.waitForFunction(async (v) => {
    const names = await caches.keys();
    return names.length === 1 && names[0].endsWith(` ${v}`);
  }, { timeout: 60000, polling: 200 }, version);
}

// Every character on show with its face: texts (not the blanks between elements), fields' values
// and the tooltip, per the first family of the element's font.
async function shownCharacters(page) {
  return page.evaluate(() => {
    const byFace = {};
    const add = (element, text) => {
      const face = getComputedStyle(element).fontFamily.split(",")[0].trim().replace(/^["']|["']$/g, "");
      byFace[face] = (byFace[face] || "") + text;
    };
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
      if (node.data.trim() !== "" && node.parentElement.closest("script, style") === null) {
        add(node.parentElement, node.data);
      }
    }
    for (const field of document.querySelectorAll("input:not([type=password]), textarea")) add(field, field.value);
    return byFace;
  });
}

async function main() {
  const browser = await driver.launch(o.browser);
  const requests = [];
  const watch = (page) => {
    page.on("request", (request) => requests.push(request.url()));
    page.on("dialog", (dialog) => dialog.accept()); // the reload guard after a road
    return page;
  };

  await check("the sizes: the site at most 400 KB, the single file at most 450 KB", async () => {
    const files = fs.readdirSync(o.site, { recursive: true }).map((name) => path.join(o.site, name))
      .filter((file) => fs.statSync(file).isFile());
    const siteBytes = files.reduce((sum, file) => sum + fs.statSync(file).size, 0);
    const singleBytes = fs.statSync(singleFile).size;
    console.log(`        site ${siteBytes} bytes in ${files.length} files, single file ${singleBytes} bytes`);
    assert.ok(siteBytes <= kSiteBudget, `the site is ${siteBytes} bytes`);
    assert.ok(singleBytes <= kSingleFileBudget, `the single file is ${singleBytes} bytes`);
  });

  await check("the licences are in the site: the project's and the fonts'", async () => {
    assert.equal(fs.readFileSync(path.join(o.site, "LICENSE.txt"), "utf8"),
      fs.readFileSync(path.join(__dirname, "..", "..", "LICENSE"), "utf8"));
    for (const licence of new Set(fonts.map((font) => font.licence))) {
      assert.ok(fs.existsSync(path.join(o.site, "fonts", `${licence}.copyright.txt`)), licence);
    }
  });

  // A copy of the site, served, as a deployment serves it.
  const deployed = path.join(work, "deployed");
  fs.cpSync(o.site, deployed, { recursive: true });
  const port = await freePort();
  const origin = `http://127.0.0.1:${port}/`;
  let server = await serve(deployed, port);
  // Every file of the site but the service worker, as the worker caches them.
  const siteUrls = fs.readdirSync(deployed, { recursive: true })
    .filter((name) => fs.statSync(path.join(deployed, name)).isFile() && name !== "sw.js")
    .map((name) => origin + name.split(path.sep).join("/")).sort();
  const page = watch(await browser.newPage());
  const pageErrors = [];
  page.on("pageerror", (error) => pageErrors.push(error.message));

  await check("manifest: valid JSON with the fields an installable app needs, linked by the page", async () => {
    const manifest = JSON.parse(fs.readFileSync(path.join(o.site, "manifest.webmanifest"), "utf8"));
    assert.equal(manifest.name, "Quellor 2000");
    assert.equal(typeof manifest.short_name, "string");
    assert.deepEqual([manifest.start_url, manifest.scope, manifest.display], [".", ".", "standalone"]);
    // A 192-pixel PNG for the launchers that take bitmaps, the vector icon for every larger size.
    const icons = manifest.icons.map((icon) => `${icon.type} ${icon.sizes}`);
    assert.ok(icons.includes("image/png 192x192") && icons.includes("image/svg+xml any"), `icons ${icons}`);
    await page.goto(`${origin}index.html`);
    await ready(page);
    const link = await page.$eval('link[rel="manifest"]', (element) => element.href);
    assert.equal(link, `${origin}manifest.webmanifest`);
  });

  await check("manifest: every icon loads from the site at its size", async () => {
    const manifest = JSON.parse(fs.readFileSync(path.join(o.site, "manifest.webmanifest"), "utf8"));
    for (const icon of manifest.icons) {
      const size = await page.evaluate((src) => new Promise((resolve) => {
        const image = new Image();
        image.onload = () => resolve(`${image.naturalWidth}x${image.naturalHeight}`);
        image.onerror = () => resolve("no picture");
        image.src = src;
      }), new URL(icon.src, `${origin}manifest.webmanifest`).href);
      if (icon.sizes === "any") assert.match(size, /^[1-9][0-9]*x[1-9][0-9]*$/, icon.src);
      else assert.equal(size, icon.sizes, icon.src);
    }
  });

  if (o.browser === "chromium") {
    await check("manifest: Chromium finds the page installable", async () => {
      const session = await page.createCDPSession();
      const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
      assert.deepEqual(installabilityErrors, []);
      const { errors } = await session.send("Page.getAppManifest");
      assert.deepEqual(errors, []);
    });
  }

  await check("served: the service worker takes control and caches exactly the site's files", async () => {
    await waitForControl(page);
    await waitForCaches(page, versionOf(deployed));
    const cached = await page.evaluate(async () => {
      const cache = await caches.open((await caches.keys())[0]);
      return (await cache.keys()).map((request) => request.url).sort();
    });
    assert.deepEqual(cached, siteUrls);
  });

  await server.stop();

  await check("offline: the page reloads without the server and does the road with the native answer", async () => {
    await page.reload();
    assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
    assert.deepEqual(await shortRoad(page), nativeAnswer);
  });

  await check("after the road nothing of the user's is cached or stored: the site's files alone", async () => {
    const kept = await page.evaluate(async () => {
      const urls = [];
      for (const name of await caches.keys()) {
        urls.push(...(await (await caches.open(name)).keys()).map((request) => request.url));
      }
      return { urls: urls.sort(), local: localStorage.length, session: sessionStorage.length,
        cookie: document.cookie };
    });
    assert.deepEqual(kept, { urls: siteUrls, local: 0, session: 0, cookie: "" });
  });

  await check("fonts: every character the page shows is in its face's subset", async () => {
    // The picture's tooltip as well.
    await clickTab(page, "VANA 1");
    const box = await page.$eval("#pb_vana", (canvas) => {
      const r = canvas.getBoundingClientRect();
      return { left: r.left, top: r.top };
    });
    await page.mouse.move(box.left + 100.5, box.top + 100.5);
    await page.waitForFunction(() => !document.getElementById("pb_vana_tip").hidden);
    const shown = await shownCharacters(page);
    await page.mouse.move(0, 0);
    const faces = new Map(fonts.map((font) => [font.family, new Set(font.characters)]));
    const missing = {};
    for (const [face, text] of Object.entries(shown)) {
      assert.ok(faces.has(face), `text in ${face}, which is none of the page's faces`);
      const absent = [...new Set(text)].filter((c) => c >= " " && !faces.get(face).has(c));
      if (absent.length > 0) missing[face] = absent.join("");
    }
    assert.deepEqual(missing, {});
    assert.deepEqual(Object.keys(shown).sort(), ["Quellor Mono", "Quellor Sans", "Quellor Serif"]);
  });

  await check("fonts: the three faces are loaded in the served page", async () => {
    const states = await page.evaluate(async () => {
      await document.fonts.ready;
      return Array.from(document.fonts, (face) => `${face.family.replace(/"/g, "")} ${face.status}`).sort();
    });
    assert.deepEqual(states, ["Quellor Mono loaded", "Quellor Sans loaded", "Quellor Serif loaded"]);
  });

  await check("a changed deployment replaces the old one on the next visit", async () => {
    const oldVersion = versionOf(deployed);
    const index = path.join(deployed, "index.html");
    fs.writeFileSync(index, fs.readFileSync(index, "utf8").replace(kMailboxMeta,
      `<meta name="quellor-service-mailbox" content="${kChangedMailbox}">`));
    childProcess.execFileSync("node", [precacheTool, deployed]);
    const newVersion = versionOf(deployed);
    assert.notEqual(newVersion, oldVersion);
    server = await serve(deployed, port);
    const mailboxLine = () => page.$eval('meta[name="quellor-service-mailbox"]', (meta) => meta.content);
    // This visit still shows the deployment it had; the browser finds the new one meanwhile.
    await page.goto(`${origin}index.html`);
    await ready(page);
    await waitForCaches(page, newVersion);
    await page.goto(`${origin}index.html`);
    await ready(page);
    assert.equal(await mailboxLine(), kChangedMailbox);
    await server.stop();
    await page.reload();
    await ready(page);
    assert.equal(await mailboxLine(), kChangedMailbox, "offline, the new deployment");
  });

  await check("served: no request leaves the site", async () => {
    const outside = requests.filter((url) => !url.startsWith(origin) && !url.startsWith("blob:") &&
      !url.startsWith("data:"));
    assert.deepEqual(outside, []);
    // A data: URL that the policy keeps from loading is no request leaving the site (Firefox
    // reports the core's attempt to load its inlined module so, and the core goes on without).
    assert.deepEqual(pageErrors.filter((error) => !/^Content-Security-Policy: .* at data:/.test(error)), []);
  });
  await page.close();

  await check("from the disk: the site's fonts load from fonts/", async () => {
    const diskPage = watch(await browser.newPage());
    try {
      await diskPage.goto(`${driver.siteUrlOf(o.site)}index.html`);
      await ready(diskPage);
      const states = await diskPage.evaluate(async () => {
        await Promise.all(["Quellor Sans", "Quellor Serif", "Quellor Mono"].map(
          (family) => document.fonts.load(`12px "${family}"`)));
        return Array.from(document.fonts, (face) => `${face.family.replace(/"/g, "")} ${face.status}`).sort();
      });
      assert.deepEqual(states, ["Quellor Mono loaded", "Quellor Sans loaded", "Quellor Serif loaded"]);
      assert.equal(await diskPage.evaluate(() => navigator.serviceWorker?.controller ?? null), null,
        "no service worker from file://");
    } finally {
      await diskPage.close();
    }
  });

  await check("the single file alone in an empty folder does the road from file://", async () => {
    const alone = fs.mkdtempSync(path.join(work, "alone-"));
    fs.copyFileSync(singleFile, path.join(alone, "quellor.html"));
    const url = pathToFileURL(path.join(alone, "quellor.html")).href;
    const singleRequests = [];
    const singlePage = watch(await browser.newPage());
    singlePage.on("request", (request) => singleRequests.push(request.url()));
    try {
      await singlePage.goto(url);
      assert.deepEqual(await shortRoad(singlePage), nativeAnswer);
      const states = await singlePage.evaluate(async () => {
        await document.fonts.ready;
        return Array.from(document.fonts, (face) => `${face.family.replace(/"/g, "")} ${face.status}`).sort();
      });
      assert.deepEqual(states, ["Quellor Mono loaded", "Quellor Sans loaded", "Quellor Serif loaded"]);
      const pictures = await singlePage.evaluate(() => Array.from(document.images,
        (image) => image.complete && image.naturalWidth > 0));
      assert.ok(pictures.length > 0 && pictures.every((shown) => shown), "every picture shows");
      await singlePage.screenshot({ path: path.join(o.artefacts, "single-file.png") });
      const outside = singleRequests.filter((u) => u !== url && !u.startsWith("blob:") && !u.startsWith("data:"));
      assert.deepEqual(outside, []);
    } finally {
      await singlePage.close();
    }
  });

  await check("the single file: its policy allows no request and no inline script but its own", async () => {
    const html = fs.readFileSync(singleFile, "utf8");
    const policy = html.match(/<meta http-equiv="Content-Security-Policy"\s+content="([^"]*)">/)[1];
    const directives = Object.fromEntries(policy.split(/;\s*/).map((d) => d.split(/\s+/))
      .map(([name, ...sources]) => [name, sources]));
    assert.deepEqual(directives["default-src"], ["'none'"]);
    assert.deepEqual(directives["connect-src"], ["'none'"]);
    for (const [name, sources] of Object.entries(directives)) {
      for (const banned of ["'self'", "'unsafe-inline'", "*", "http:", "https:", "file:"]) {
        if (name === "style-src" && banned === "'unsafe-inline'") continue; // styles, no requests
        assert.ok(!sources.includes(banned), `${name} allows ${banned}`);
      }
    }
    const scripts = [...html.matchAll(/<script>([\s\S]*?)<\/script>/g)].map((m) => m[1]);
    const hashes = scripts.map((code) =>
      `'sha256-${require("crypto").createHash("sha256").update(code, "utf8").digest("base64")}'`);
    assert.deepEqual(directives["script-src"].filter((s) => s.startsWith("'sha256-")), hashes);
    assert.equal((html.match(/<script/g) || []).length, scripts.length, "no script by URL");
    assert.doesNotMatch(html, /\b(?:src|href)="(?!data:)[^"]*"/, "every source inlined");
  });

  await browser.close();
}

driver.run(main);
