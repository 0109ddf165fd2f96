// The window's behaviour on the page: the five pages, the buttons' states, the handlers of "ReSet",
// "Iterating" and "Make e-mail" (run by the core in a worker, one after another in the order of the
// presses), the picture with its tooltip, the progress bar, the error box, and "End", which ends
// the tool's session: the tool starts anew, as a closed and restarted window would (a run in
// progress is stopped at once), and the question before a reload that would lose work. The start
// state of every control (texts, values, buttons' states, the page in front, the progress) is the
// markup's, which is rendered from the window's form (web/render_window.py).
"use strict";

/* global QUELLOR_WORKER_SOURCE */

(() => {
  const $ = (id) => document.getElementById(id);

  const kScreenMargin = 16; // around the window, pixels

  const tabButtons = Array.from(document.querySelectorAll(".tabbutton"));
  const pages = tabButtons.map((button) => $(button.getAttribute("aria-controls")));
  const kPageMail = pages.findIndex((page) => page.contains($("email")));
  const kStartPage = Number($("tab").dataset.currentIndex);
  const canvas = $("pb_vana");
  const context = canvas.getContext("2d");
  const tip = $("pb_vana_tip");
  const faultBox = $("faultbox");

  // The decimal separator of the browser's locale, as the window takes the environment's.
  function decimalSeparator() {
    const parts = new Intl.NumberFormat().formatToParts(1.5);
    const decimal = parts.find((part) => part.type === "decimal");
    return decimal ? decimal.value : ".";
  }

  // ---- the page control -------------------------------------------------------------------

  function currentPage() {
    return tabButtons.findIndex((button) => button.getAttribute("aria-selected") === "true");
  }

  function showPage(index) {
    tabButtons.forEach((button, i) => {
      const selected = i === index;
      button.setAttribute("aria-selected", String(selected));
      button.tabIndex = selected ? 0 : -1; // the tab row is one stop of the Tab key
      pages[i].hidden = !selected;
    });
  }

  tabButtons.forEach((button, i) => {
    button.addEventListener("click", () => showPage(i));
    button.addEventListener("keydown", (event) => {
      const step = { ArrowLeft: -1, ArrowRight: 1 }[event.key];
      if (step === undefined) return;
      const next = (currentPage() + step + tabButtons.length) % tabButtons.length;
      showPage(next);
      tabButtons[next].focus();
      event.preventDefault();
    });
  });

  // The Tab key goes round: from "End" (the last control that takes the focus; "Help" never
  // does) back to the tab row, and from the tab row backwards to "End".
  $("cb_end").addEventListener("keydown", (event) => {
    if (event.key !== "Tab" || event.shiftKey) return;
    tabButtons[currentPage()].focus();
    event.preventDefault();
  });
  tabButtons.forEach((button) => {
    button.addEventListener("keydown", (event) => {
      if (event.key !== "Tab" || !event.shiftKey) return;
      $("cb_end").focus();
      event.preventDefault();
    });
  });

  // ---- the picture --------------------------------------------------------------------------

  // The core's surface pixel for pixel: red in bits 0..7, green 8..15, blue 16..23.
  function showPicture(pixels) {
    const size = canvas.width;
    const image = context.createImageData(size, size);
    const data = image.data;
    for (let i = 0; i < pixels.length; ++i) {
      const colour = pixels[i];
      data[4 * i] = colour & 0xff;
      data[4 * i + 1] = (colour >> 8) & 0xff;
      data[4 * i + 2] = (colour >> 16) & 0xff;
      data[4 * i + 3] = 255;
    }
    context.putImageData(image, 0, 0);
  }

  function clearPicture() {
    context.fillStyle = "rgb(240, 240, 240)";
    context.fillRect(0, 0, canvas.width, canvas.height);
  }

  // The tooltip names the cell under the mouse; the worker answers once it is free. One question
  // is out at a time, for the latest place.
  let tipAt = null;
  let tipAsked = false;
  function askTip() {
    if (tipAt === null || tipAsked) return;
    tipAsked = true;
    worker.postMessage({ op: "tip", X: tipAt.X, Y: tipAt.Y, separator: decimalSeparator() });
  }
  // The cell under a point of the picture, at any size the picture is shown.
  function tipPlace(event, above) {
    const box = canvas.getBoundingClientRect();
    const X = Math.floor(((event.clientX - box.left) * canvas.width) / box.width);
    const Y = Math.floor(((event.clientY - box.top) * canvas.height) / box.height);
    return { X, Y, clientX: event.clientX, clientY: event.clientY, above };
  }
  canvas.addEventListener("mousemove", (event) => {
    tipAt = tipPlace(event, false);
    askTip();
  });
  canvas.addEventListener("mouseleave", () => {
    tipAt = null;
    tip.hidden = true;
  });
  // A touch shows the touched cell's tip above the finger, until a touch elsewhere; the mouse
  // events a browser makes of a tap are left out, as they would move the tip below the finger.
  document.addEventListener("pointerdown", (event) => {
    if (event.pointerType !== "touch") return;
    if (event.target === canvas) {
      tipAt = tipPlace(event, true);
      askTip();
    } else {
      tipAt = null;
      tip.hidden = true;
    }
  });
  canvas.addEventListener("touchend", (event) => {
    if (event.cancelable) event.preventDefault();
  });

  function showTip(answer) {
    tipAsked = false;
    if (tipAt !== null && (tipAt.X !== answer.X || tipAt.Y !== answer.Y)) {
      askTip();
      return;
    }
    if (tipAt === null || tipAt.X !== answer.X || tipAt.Y !== answer.Y || answer.text === "") {
      if (tipAt === null || answer.text === "") tip.hidden = true;
      return;
    }
    tip.textContent = answer.text;
    tip.style.left = "0px"; // measured where the whole screen's width is its room
    tip.hidden = false;
    // Beside the mouse, above a finger; kept on the screen, as a tooltip of the window is.
    const screenWidth = document.documentElement.clientWidth;
    const screenHeight = document.documentElement.clientHeight;
    const top = tipAt.above ? tipAt.clientY - 18 - tip.offsetHeight : tipAt.clientY + 18;
    tip.style.left = `${Math.max(0, Math.min(tipAt.clientX + 12, screenWidth - tip.offsetWidth))}px`;
    tip.style.top = `${Math.max(0, Math.min(top, screenHeight - tip.offsetHeight))}px`;
  }

  // ---- the progress bar and the labels ------------------------------------------------------

  function showProgress(position) {
    const bar = $("bp_state");
    bar.setAttribute("aria-valuenow", String(position));
    bar.firstElementChild.style.width = `${position * 10}%`;
  }

  // The result labels are read out when a run changes them.
  for (const id of ["l_IterCount", "l_MaxDelta"]) $(id).setAttribute("aria-live", "polite");

  // ---- the error box ------------------------------------------------------------------------

  // Modal; resolves when OK (or Escape) closes it.
  function showFaultBox(text) {
    return new Promise((resolve) => {
      $("faultbox_text").textContent = text;
      faultBox.addEventListener("close", () => resolve(), { once: true });
      faultBox.showModal();
      $("faultbox_ok").focus();
    });
  }
  $("faultbox_ok").addEventListener("click", () => faultBox.close());

  // ---- the start state, as the markup gives it --------------------------------------------

  const client = $("client");
  const startTexts = Array.from(client.querySelectorAll(".label"), (label) => [label, label.textContent]);
  const startDisabled = Array.from(client.querySelectorAll("button:not(.tabbutton)"),
    (button) => [button, button.disabled]);
  const startProgress = Number($("bp_state").getAttribute("aria-valuenow"));

  function restoreStartState() {
    showPage(kStartPage);
    client.querySelectorAll("input, textarea").forEach((field) => { field.value = field.defaultValue; });
    startTexts.forEach(([label, text]) => { label.textContent = text; });
    startDisabled.forEach(([button, disabled]) => { button.disabled = disabled; });
    showProgress(startProgress);
  }

  // ---- the worker and the handlers ---------------------------------------------------------

  let worker = null;
  let ready = null; // resolves with the worker's "ready" answer
  const waiting = []; // resolvers of the requests sent, in order
  let focusBeforeRun = null;

  function startWorker() {
    const url = URL.createObjectURL(
      new Blob([QUELLOR_WORKER_SOURCE], { type: "text/javascript" }));
    // threads.js: the core with threads where the page is cross-origin isolated.
    worker = window.quellorThreadsWorker?.() ?? new Worker(url);
    URL.revokeObjectURL(url);
    waiting.length = 0;
    tipAsked = false;
    ready = new Promise((resolve) => {
      worker.onmessage = (event) => {
        const answer = event.data;
        switch (answer.op) {
          case "ready":
            resolve(answer);
            break;
          case "progress":
            showProgress(answer.position);
            break;
          case "tip":
            showTip(answer);
            break;
          case "done":
            waiting.shift()(answer);
            break;
          default:
            break;
        }
      };
    });
  }

  function request(message) {
    return new Promise((resolve) => {
      waiting.push(resolve);
      worker.postMessage(message);
    });
  }

  // A handler's end: the picture as the core left it, then the error box for a fault.
  async function finish(answer) {
    if (answer.pixels) showPicture(answer.pixels);
    document.dispatchEvent(new CustomEvent("quellor-answer", { detail: answer }));
    if (answer.fault !== null) await showFaultBox(answer.fault);
    return answer.fault === null;
  }
  // The additions beside the window (large_view.js, copy_answer.js) hear each handler's answer,
  // once its picture is shown, as "quellor-answer", and ask the core through the same queue.
  window.quellorRequest = request;

  async function cb_ResetClick() {
    const answer = await request({ op: "reset", sheet: $("m_VanaSource").value });
    if (await finish(answer)) $("cb_Continue").disabled = false;
  }

  function disableRunButtons() {
    focusBeforeRun = document.activeElement;
    $("cb_Continue").disabled = true;
    $("cb_Reset").disabled = true;
  }

  function enableRunButtons() {
    $("cb_Continue").disabled = false;
    $("cb_Reset").disabled = false;
    if (focusBeforeRun !== null && document.contains(focusBeforeRun)) focusBeforeRun.focus();
    focusBeforeRun = null;
  }

  async function cb_ContinueClick() {
    disableRunButtons();
    const answer = await request({ op: "iterate", count: $("e_IterCount").value });
    if (answer.fault === null) {
      $("l_IterCount").textContent = answer.iterCount;
      $("l_MaxDelta").textContent = answer.maxDelta;
    }
    await finish(answer);
    enableRunButtons();
  }

  // ---- the service's mailbox: the answers' first line ------------------------------------

  // The address of the page's <meta name="quellor-service-mailbox">, which a deployment edits in
  // index.html; without it the build's. Only ever text: it goes to the core as a string.
  let serviceMailbox = "";

  function mailboxOfPage(builtIn) {
    const meta = document.querySelector('meta[name="quellor-service-mailbox"]');
    return meta === null ? builtIn : meta.getAttribute("content") ?? "";
  }

  // Beside the memo while line 1 is a placeholder: the core's rule and words.
  const mailboxNote = document.createElement("div");
  mailboxNote.id = "mailbox_note";
  mailboxNote.hidden = true;
  $("email").after(mailboxNote);

  async function showMailboxNote() {
    const answer = await request({ op: "note", mailbox: serviceMailbox });
    mailboxNote.textContent = answer.note;
    mailboxNote.hidden = answer.note === "";
  }

  async function cd_EvaluteClick() {
    const email = $("email");
    email.value = "";
    const answer = await request({
      op: "mail",
      page: pages[currentPage()].id,
      mailbox: serviceMailbox,
      userId: $("e_userid").value,
      password: $("e_password").value,
      separator: decimalSeparator(),
    });
    email.value = answer.mail;
    if (await finish(answer)) showPage(kPageMail);
  }

  // The state of program start, in every control.
  async function startTool() {
    if (worker !== null) worker.terminate();
    startWorker();
    restoreStartState();
    clearPicture();
    tip.hidden = true;
    const started = await ready;
    $("m_VanaSource").value = started.defaultSheet;
    $("m_VanaSource").scrollTop = 0;
    serviceMailbox = mailboxOfPage(started.serviceMailbox);
    await showMailboxNote();
    worker.postMessage({ op: "warm-up" }); // the first press gets the optimised kernel
    document.body.dataset.ready = "true";
  }

  function cb_endClick() {
    document.body.dataset.ready = "false";
    startTool();
  }

  $("cb_Reset").addEventListener("click", cb_ResetClick);
  $("cb_Continue").addEventListener("click", cb_ContinueClick);
  $("cd_Evalute").addEventListener("click", cd_EvaluteClick);
  $("cb_end").addEventListener("click", cb_endClick);
  $("closebox").addEventListener("click", cb_endClick);

  // ---- the reload guard ---------------------------------------------------------------------

  // Leaving or reloading the page asks first once there is work to lose: an edited sheet, a run
  // or an answer. Nothing is kept anywhere; End starts afresh and clears the guard.
  let sheetEdited = false;
  let runMade = false;
  $("m_VanaSource").addEventListener("input", () => { sheetEdited = true; });
  $("cb_Continue").addEventListener("click", () => { runMade = true; });
  window.addEventListener("beforeunload", (event) => {
    if (!sheetEdited && !runMade && $("email").value === "") return;
    event.preventDefault();
    event.returnValue = "";
  });
  $("cb_end").addEventListener("click", () => { sheetEdited = false; runMade = false; });
  $("closebox").addEventListener("click", () => { sheetEdited = false; runMade = false; });

  // ---- a narrow screen: the whole window scaled, never reflowed ----------------------------

  // A phone's touch screen gets phone.css's layout instead, which flows for the screen.
  function phoneLayout() {
    return getComputedStyle(document.documentElement).getPropertyValue("--layout").trim() === "phone";
  }

  function fitToScreen() {
    const screen = $("screen");
    const form = $("Form1");
    if (phoneLayout()) {
      screen.style.transform = "";
      document.body.style.height = "";
      return;
    }
    const scale = Math.min(1, document.documentElement.clientWidth / (form.offsetWidth + kScreenMargin));
    screen.style.transform = scale < 1 ? `scale(${scale})` : "";
    // Below whatever the page shows above the window (large_view.js's row).
    document.body.style.height =
      `${Math.ceil(screen.offsetTop + (form.offsetHeight + kScreenMargin) * scale)}px`;
  }
  window.addEventListener("resize", fitToScreen);
  fitToScreen();

  startTool();
})();
