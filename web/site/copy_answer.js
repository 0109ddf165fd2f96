// "Copy answer" on the e-mail page: the memo's lines on the clipboard as plain text, each ended by
// a newline, ready to paste into the e-mail (the page itself sends nothing). Beside the memo,
// inside its lower right corner where the answer's lines are short; disabled while the memo is
// empty, so that an empty memo leaves the clipboard as it was. Where the browser has no clipboard
// for the page or refuses it, the memo's text is selected instead and a note says so.
// Memo "a\nb" → clipboard "a\nb\n".
"use strict";

(() => {
  const memo = document.getElementById("email");

  const button = document.createElement("button");
  button.type = "button";
  button.id = "copy_answer";
  button.className = "button";
  button.textContent = "Copy answer";
  const note = document.createElement("div");
  note.id = "copy_answer_note";
  note.setAttribute("role", "status");
  memo.parentElement.append(button, note);

  const kCopied = "The answer is on the clipboard.";
  const kSelected = "The browser gives no clipboard here: the answer is selected, copy it with Ctrl+C.";

  // The clipboard text of the memo's lines.
  function answerText() {
    return memo.value === "" ? "" : `${memo.value}\n`;
  }

  function follow() {
    button.disabled = memo.value === "";
    note.textContent = "";
  }

  function selectAnswer() {
    memo.focus();
    memo.setSelectionRange(0, memo.value.length);
    note.textContent = kSelected;
  }

  async function copyAnswer() {
    const text = answerText();
    if (text === "") return;
    const clipboard = navigator.clipboard;
    if (!clipboard || typeof clipboard.writeText !== "function") {
      selectAnswer();
      return;
    }
    try {
      await clipboard.writeText(text);
      note.textContent = kCopied;
    } catch {
      selectAnswer();
    }
  }

  button.addEventListener("click", copyAnswer);
  memo.addEventListener("input", follow);
  // "Make e-mail" writes the memo; "End" empties it.
  document.addEventListener("quellor-answer", (event) => {
    if (event.detail.request === "mail") follow();
  });
  new MutationObserver(follow).observe(document.body, { attributes: true, attributeFilter: ["data-ready"] });
  follow();
})();
