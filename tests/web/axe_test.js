// The page's accessibility as axe-core reports it, in Debian's chromium or firefox-esr, headless:
//   node axe_test.js --browser chromium|firefox --site DIR --artefacts DIR
// Runs axe's WCAG 2.0 and 2.1 rules of levels A and AA over the whole page in each state a user
// meets: at the start with each page in front, after a run, with the "e-mail" page in front after
// "Make e-mail", and with the error box open. A violation of impact critical or serious fails
// its state; every violation and every result axe leaves for review is printed with its rule,
// impact and elements, so that a failure says what. The title bars' text, which axe leaves for
// review on its gradient, is held to the contrast of normal text here.
//
// How axe is run, and why:
// - Injected through the protocol (page_driver's injectAxe), not as a script element: the page's
//   CSP allows no inline script, and the check runs under the page's own CSP, not a bypassed one.
// - runOnly the tags wcag2a, wcag2aa, wcag21a, wcag21aa: the levels the page is held to. axe's
//   best-practice rules (landmarks, "region") are left out: the page is the window's one form,
//   with no document structure to carry landmarks.
// - Over `document`, the whole page: the window, the tooltip and the error box (a modal dialog).
// - Once per state: axe judges only what is rendered, and a page behind the tab row is hidden,
//   so the user id and password (page "Quellor") are checked only with their page in front.
// - Impact critical and serious fail; moderate and minor are printed only. color-contrast is
//   serious: the designed colours pass it (the grey of a disabled button is exempt, as WCAG
//   exempts inactive controls, and axe knows it).
"use strict";

const assert = require("assert/strict");
const fs = require("fs");
const path = require("path");

const driver = require("./page_driver");
const { check, ready, clickTab, waitRunDone, restart } = driver;

const o = driver.options(process.argv, ["site", "artefacts"]);
const siteUrl = driver.siteUrlOf(o.site);
fs.mkdirSync(o.artefacts, { recursive: true });

const kTags = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"];
const kFailingImpacts = ["critical", "serious"];
const kNormalTextContrast = 4.5; // WCAG 2.1 1.4.3, AA, for text below 18 pt (24 px) or bold 14 pt

// axe's report of the page as it is: the violations and the results left for review, each as
// {id, impact, help, nodes: [{target, summary}]}.
async function axeReport(page) {
  return page.evaluate(async (tags) => {
    const result = await window.axe.run(document, {
      runOnly: { type: "tag", values: tags }, resultTypes: ["violations", "incomplete"],
    });
    const brief = (rule) => ({
      id: rule.id, impact: rule.impact, help: rule.help,
      nodes: rule.nodes.map((node) => ({
        target: node.target.join(" "),
        summary: (node.failureSummary || "").replace(/\s+/g, " ").trim(),
      })),
    });
    return { violations: result.violations.map(brief), incomplete: result.incomplete.map(brief) };
  }, kTags);
}

function printRules(heading, rules) {
  for (const rule of rules) {
    console.log(`  ${heading} ${rule.id} (${rule.impact}): ${rule.help}`);
    for (const node of rule.nodes) console.log(`      ${node.target}${node.summary ? `: ${node.summary}` : ""}`);
  }
}

// The contrast ratio of white text at the end of each title bar's text against the bar's
// gradient there (WCAG 2.1's relative luminance), read from the computed style.
async function titleBarContrasts(page) {
  return page.evaluate(() => {
    const luminance = ([r, g, b]) => {
      const linear = (c) => {
        const v = c / 255;
        return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
      };
      return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
    };
    const ratio = (a, b) => (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
    return Array.from(document.querySelectorAll(".titletext"), (text) => {
      if (!text.checkVisibility()) return null;
      const bar = text.closest(".titlebar");
      const style = getComputedStyle(bar);
      const stops = Array.from(style.backgroundImage.matchAll(/rgb\((\d+), (\d+), (\d+)\)/g),
        (m) => [Number(m[1]), Number(m[2]), Number(m[3])]);
      const colour = style.color.match(/rgb\((\d+), (\d+), (\d+)\)/).slice(1).map(Number);
      const range = document.createRange();
      range.selectNodeContents(text);
      const barBox = bar.getBoundingClientRect();
      const at = (range.getBoundingClientRect().right - barBox.left) / barBox.width;
      const mixed = stops[0].map((c, i) => c + at * (stops[1][i] - c));
      return { text: text.textContent, stops: stops.length, at,
        contrast: ratio(luminance(colour), luminance(mixed)) };
    }).filter((bar) => bar !== null);
  });
}

async function main() {
  const requests = [];
  const pageErrors = [];
  const browser = await driver.launch(o.browser);
  const page = await browser.newPage();
  page.on("request", (request) => requests.push(request.url()));
  page.on("pageerror", (error) => pageErrors.push(error.message));
  await page.setViewport({ width: 600, height: 460 });
  await page.goto(siteUrl + "index.html");
  await ready(page);
  await driver.injectAxe(page);

  const states = [
    { name: "at the start, VANA 1 in front", reach: async () => {} },
    { name: "at the start, Quellor in front (user id and password)", reach: () => clickTab(page, "Quellor") },
    { name: "at the start, COUL 1 in front", reach: () => clickTab(page, "COUL 1") },
    { name: "at the start, KOAX 1 in front", reach: () => clickTab(page, "KOAX 1") },
    { name: "after a run (ReSet, Iterating 300), VANA 1 in front", reach: async () => {
      await page.click("#cb_Reset");
      await page.waitForFunction(() => !document.getElementById("cb_Continue").disabled);
      await page.click("#cb_Continue");
      await waitRunDone(page);
    } },
    { name: "with the e-mail page in front after Make e-mail", reach: async () => {
      await page.click("#cb_Reset");
      await page.waitForFunction(() => !document.getElementById("cb_Continue").disabled);
      await page.click("#cd_Evalute");
      await page.waitForFunction(() => document.getElementById("email").value !== "");
      assert.equal(await page.$eval('.tabbutton[aria-selected="true"]', (tab) => tab.textContent), "e-mail");
    } },
    { name: "with the error box open (Make e-mail before any set-up)", reach: async () => {
      await page.click("#cd_Evalute");
      await page.waitForFunction(() => document.getElementById("faultbox").open, { timeout: 30000 });
    } },
  ];
  for (const state of states) {
    await check(`axe: no critical or serious violation ${state.name}`, async () => {
      await restart(page);
      await state.reach();
      const report = await axeReport(page);
      console.log(`axe ${state.name}:`);
      printRules("violation", report.violations);
      printRules("for review", report.incomplete);
      const failing = report.violations.filter((rule) => kFailingImpacts.includes(rule.impact));
      assert.deepEqual(failing.map((rule) => `${rule.id} (${rule.impact}): ${rule.nodes.map((n) => n.target).join(", ")}`), []);
      if (state.name.startsWith("with the error box")) {
        await page.screenshot({ path: path.join(o.artefacts, "faultbox.png") });
        await page.click("#faultbox_ok");
      }
    });
  }

  // axe cannot tell a text's background on a gradient and leaves the title bars for review.
  await check(`the title bars' text keeps ${kNormalTextContrast}:1 on its gradient, at its lightest end`, async () => {
    await restart(page);
    await page.click("#cd_Evalute"); // the error box has a title bar of its own
    await page.waitForFunction(() => document.getElementById("faultbox").open, { timeout: 30000 });
    const bars = await titleBarContrasts(page);
    await page.click("#faultbox_ok");
    for (const bar of bars) console.log(`  "${bar.text}": ${bar.contrast.toFixed(2)}:1 at ${(bar.at * 100).toFixed(0)} % of the bar`);
    assert.deepEqual(bars.map((bar) => bar.text), ["Quellor 2000", "Quellor"]);
    for (const bar of bars) {
      assert.equal(bar.stops, 2, `"${bar.text}": a gradient of two colours`);
      assert.ok(bar.contrast >= kNormalTextContrast, `"${bar.text}": ${bar.contrast.toFixed(2)}:1`);
    }
  });

  await check("no request leaves the page's folder, no error in the page", async () => {
    const outside = requests.filter((url) => !url.startsWith(siteUrl) && !url.startsWith("blob:") &&
      !url.startsWith("data:"));
    assert.deepEqual(outside, []);
    assert.deepEqual(pageErrors, []);
  });

  await browser.close();
}

driver.run(main);
