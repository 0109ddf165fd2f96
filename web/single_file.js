// Makes the page as one self-contained HTML file from an assembled site folder (make_site.js):
// every style sheet, script and picture of index.html inlined (the fonts and pictures as data
// URLs), the parts that only a served site has (the service worker's registration, the app
// manifest) left out, and a Content Security Policy that lets the file request nothing at all:
// its scripts are allowed by their SHA-256 hashes, computed here, and every other source is
// 'none' or data: (no 'self', which from file:// would reach the files beside it). The file
// works opened from the disk with no other file.
"use strict";

const crypto = require("crypto");
const fs = require("fs");
const path = require("path");

// What only a served site uses.
const kSiteOnlyScripts = new Set(["offline.js"]);

const kMimeTypes = { ".png": "image/png", ".woff2": "font/woff2", ".svg": "image/svg+xml" };

function dataUrl(file) {
  const type = kMimeTypes[path.extname(file)];
  if (type === undefined) throw new Error(`single_file.js: no data URL type for ${file}`);
  return `data:${type};base64,${fs.readFileSync(file).toString("base64")}`;
}

// A file the page names, inside the site folder (a name that leads out of it stops the build).
function siteFile(site, name) {
  const file = path.resolve(site, name);
  if (!file.startsWith(path.resolve(site) + path.sep) || !fs.existsSync(file)) {
    throw new Error(`single_file.js: the page names ${name}, which is no file of ${site}`);
  }
  return file;
}

// Replaces every match of pattern in text; stops the build where there is none.
function replaceAll(text, pattern, what, replacer) {
  let found = false;
  const result = text.replace(pattern, (...match) => {
    found = true;
    return replacer(...match);
  });
  if (!found) throw new Error(`single_file.js: the page has no ${what}`);
  return result;
}

// An inlined text must not end its element early.
function checkInline(text, element, name) {
  if (new RegExp(`</${element}|<!--`, "i").test(text)) {
    throw new Error(`single_file.js: ${name} holds "</${element}" or "<!--" and cannot be inlined`);
  }
  return text;
}

function inlineStyleSheet(site, name) {
  const sheet = siteFile(site, name);
  const css = fs.readFileSync(sheet, "utf8").replace(/url\(\s*(["']?)([^)"']+)\1\s*\)/g,
    (whole, _, url) => (url.startsWith("data:") ? whole : `url(${dataUrl(siteFile(path.dirname(sheet), url))})`));
  return `<style>\n${checkInline(css, "style", name)}</style>`;
}

function singleFile(site, licence) {
  let html = fs.readFileSync(path.join(site, "index.html"), "utf8");
  const hashes = [];
  html = html.replace(/^<link rel="manifest"[^>]*>\n/m, "");
  html = replaceAll(html, /<link rel="stylesheet" href="([^"]+)">/g, "style sheet",
    (_, name) => inlineStyleSheet(site, name));
  html = replaceAll(html, /<script src="([^"]+)"><\/script>\n?/g, "script", (_, name) => {
    if (kSiteOnlyScripts.has(name)) return "";
    const code = checkInline(fs.readFileSync(siteFile(site, name), "utf8"), "script", name);
    hashes.push(`'sha256-${crypto.createHash("sha256").update(code, "utf8").digest("base64")}'`);
    return `<script>${code}</script>\n`;
  });
  html = replaceAll(html, /(<(?:img|link rel="icon")[^>]* (?:src|href)=")([^":]+\.png)"/g, "picture",
    (_, head, name) => `${head}${dataUrl(siteFile(site, name))}"`);
  const policy = ["default-src 'none'", `script-src ${hashes.join(" ")} blob: 'wasm-unsafe-eval'`,
    "worker-src blob:", "style-src 'unsafe-inline'", "font-src data:", "img-src data:",
    "connect-src 'none'", "base-uri 'none'", "form-action 'none'"].join("; ");
  html = replaceAll(html, /<meta http-equiv="Content-Security-Policy"\s+content="[^"]*">/g, "policy",
    () => `<meta http-equiv="Content-Security-Policy"\n      content="${policy}">`);
  const left = html.match(/\b(?:src|href)="(?!data:)[^"]*"/);
  if (left !== null) throw new Error(`single_file.js: the page still names a file: ${left[0]}`);
  const notice = fs.readFileSync(licence, "utf8").replace(/--/g, "- -");
  return html.replace(/^<html /m, () => `<!-- The page as one file, made by web/single_file.js. Its fonts are subsets of\n` +
    `     Liberation Sans and Serif (SIL Open Font License 1.1) and DejaVu Sans Mono (Bitstream Vera\n` +
    `     licence), their copyright and licence in each font's name table. Quellor 2000:\n\n` +
    `${notice}-->\n<html `);
}

module.exports = { singleFile };
