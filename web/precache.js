// The service worker's list of the site's files: every file of the site folder but sw.js itself
// (and hidden ones), as addresses relative to the folder, and a version, a hash of their names
// and contents, so that a deployment that changes any file gets a new cache name and replaces
// the old one. make_site.js writes it as the first line of site/sw.js; after a deployment edits
// a file of the folder (the mailbox line of index.html, say), the line is rewritten in place with
//   node precache.js SITE_DIR
// The line: const QUELLOR_PRECACHE = {"version":"<16 hex digits>","files":["LICENSE.txt",…]};
"use strict";

const crypto = require("crypto");
const fs = require("fs");
const path = require("path");

const kWorker = "sw.js";
const kLinePrefix = "const QUELLOR_PRECACHE = ";

// The folder's files, relative, "/"-separated, sorted (the same list on every machine). Hidden
// files and folders (a server's .htaccess, say) are the server's, not the page's: a server that
// refuses them would fail the whole caching.
function filesOf(dir, prefix = "") {
  const files = [];
  for (const entry of fs.readdirSync(path.join(dir, prefix), { withFileTypes: true })) {
    if (entry.name.startsWith(".")) continue;
    const name = prefix === "" ? entry.name : `${prefix}/${entry.name}`;
    if (entry.isDirectory()) files.push(...filesOf(dir, name));
    else if (entry.isFile() && name !== kWorker) files.push(name);
  }
  return files.sort();
}

// A file's address relative to the folder: each part of its name percent-encoded.
function urlOf(file) {
  return file.split("/").map(encodeURIComponent).join("/");
}

// A hash of the files' names and contents: the cache's version.
function versionOf(dir, files) {
  const hash = crypto.createHash("sha256");
  for (const file of files) {
    hash.update(`${file}\0`);
    hash.update(fs.readFileSync(path.join(dir, file)));
    hash.update("\0");
  }
  return hash.digest("hex").slice(0, 16);
}

function precacheLine(dir) {
  const files = filesOf(dir);
  return kLinePrefix + JSON.stringify({ version: versionOf(dir, files), files: files.map(urlOf) }) + ";\n";
}

// Writes DIR/sw.js: the list's line, then the worker's code.
function writeServiceWorker(dir, code) {
  fs.writeFileSync(path.join(dir, kWorker), precacheLine(dir) + code);
}

// Rewrites the list's line of an assembled site's sw.js.
function refreshServiceWorker(dir) {
  const text = fs.readFileSync(path.join(dir, kWorker), "utf8");
  const newline = text.indexOf("\n");
  if (!text.startsWith(kLinePrefix) || newline < 0) {
    throw new Error(`precache.js: ${path.join(dir, kWorker)} does not begin with its file list`);
  }
  writeServiceWorker(dir, text.slice(newline + 1));
}

module.exports = { filesOf, writeServiceWorker, refreshServiceWorker };

if (require.main === module) {
  if (process.argv.length !== 3) {
    console.error("usage: node precache.js SITE_DIR");
    process.exit(2);
  }
  try {
    refreshServiceWorker(process.argv[2]);
  } catch (error) {
    console.error(error.message);
    process.exit(1);
  }
}
