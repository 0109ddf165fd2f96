// The page's worker: one tank and one picture in the core's WebAssembly module, one request at a
// time in the order of the presses, as the window's handlers run one after another. It follows the
// core's script (createQuellorCore) and the core's module, gzipped as base64 (QUELLOR_CORE_GZIP),
// in one blob, so that it runs from file:// as well.
//
// Requests: {op: "reset", sheet} | {op: "iterate", count} | {op: "mail", page, mailbox, userId,
// password, separator} | {op: "note", mailbox} | {op: "tip", X, Y, separator} |
// {op: "marks", sheet, serial} | {op: "view", width, height, margin, separator} (the large view's
// scale for an area of width × height device pixels, the colours of its colour scale as tall as
// the enlarged picture less a margin above and below, and its marks). Answers: {op: "ready",
// defaultSheet, serviceMailbox, viewStatus}, {op: "progress", position}, {op: "done", request,
// fault, pixels, iterCount, maxDelta, mail, note, viewStatus, viewMarks, scale, scaleColours},
// {op: "tip", X, Y, text}, {op: "marks", serial, sheet, marks} (the sheet's marks,
// sheet_marks.h, for the text that was sent; the page's readback.js asks a worker of its own).
// "reset" and "iterate" answer with the view's status line too (it has no decimal separator).
// {op: "warm-up"} has no answer.
"use strict";

/* global createQuellorCore, QUELLOR_CORE_GZIP */

// "warm-up", which the page asks once it is ready: runs on a scratch tank (api.h), so that the
// engine has optimised the relaxation's code before the first press. Two runs of 300 cost some
// 20-40 ms, and the first batch of a press of 30000 then takes the time of the others.
const kWarmUpRuns = 2;
const kWarmUpCount = 300;

const pending = [];
let core = null;

function picture() {
  const size = core._quellor_picture_size();
  const start = core._quellor_pixels() >> 2;
  return core.HEAP32.slice(start, start + size * size);
}

function text(pointer) {
  return core.UTF8ToString(pointer);
}

// The large view's status line and marks ({number, X, Y, text}, electrodes first) as they are now.
function view(answer, separator) {
  answer.viewStatus = text(core._quellor_view_status());
  const marks = withStrings([separator], (s) => text(core._quellor_view_marks(s)));
  answer.viewMarks = marks === "" ? [] : marks.split("\n").map((line) => {
    const [number, X, Y, ...label] = line.split("\t");
    return { number: Number(number), X: Number(X), Y: Number(Y), text: label.join("\t") };
  });
}

// Calls fn with the strings copied into the module's heap (a pasted sheet may be megabytes, too
// much for the stack that ccall would use).
function withStrings(strings, fn) {
  const pointers = strings.map((s) => {
    const size = core.lengthBytesUTF8(s) + 1;
    const pointer = core._malloc(size);
    core.stringToUTF8(s, pointer, size);
    return pointer;
  });
  try {
    return fn(...pointers);
  } finally {
    pointers.forEach((pointer) => core._free(pointer));
  }
}

function handle(request) {
  const answer = { op: "done", request: request.op, fault: null };
  let status = 0;
  switch (request.op) {
    case "reset":
      status = withStrings([request.sheet], (sheet) => core._quellor_reset(sheet));
      answer.pixels = picture();
      answer.viewStatus = text(core._quellor_view_status());
      break;
    case "iterate":
      status = withStrings([request.count], (count) => core._quellor_iterate(count));
      answer.pixels = picture();
      answer.iterCount = text(core._quellor_iter_count_text());
      answer.maxDelta = text(core._quellor_max_delta_text());
      answer.viewStatus = text(core._quellor_view_status());
      break;
    case "view": {
      answer.scale = core._quellor_view_scale(request.width, request.height);
      const span = Math.max(1, Math.min(core._quellor_picture_size() * answer.scale - 2 * request.margin, 8200));
      const start = core._quellor_scale_colours(span) >> 2;
      answer.scaleColours = core.HEAP32.slice(start, start + span + 1);
      view(answer, request.separator);
      break;
    }
    case "mail":
      status = withStrings(
        [request.page, request.mailbox, request.userId, request.password, request.separator],
        (page, mailbox, userId, password, separator) =>
          core._quellor_mail(page, mailbox, userId, password, separator));
      answer.mail = text(core._quellor_mail_text());
      break;
    case "note":
      answer.note = withStrings([request.mailbox],
                                (mailbox) => text(core._quellor_mailbox_note(mailbox)));
      break;
    case "tip":
      postMessage({
        op: "tip", X: request.X, Y: request.Y,
        text: withStrings([request.separator],
                          (separator) => text(core._quellor_cell_tip(request.X, request.Y, separator))),
      });
      return;
    case "warm-up":
      core._quellor_warm_up(kWarmUpRuns, kWarmUpCount);
      return;
    case "marks":
      postMessage({
        op: "marks", serial: request.serial, sheet: request.sheet,
        marks: JSON.parse(withStrings([request.sheet], (sheet) => text(core._quellor_sheet_marks(sheet)))),
      });
      return;
    default:
      return;
  }
  if (status !== 0) answer.fault = text(core._quellor_fault_text());
  postMessage(answer, answer.pixels ? [answer.pixels.buffer] : []);
}

onmessage = (event) => {
  if (core === null) {
    pending.push(event.data);
    return;
  }
  handle(event.data);
};

// The core's module, inflated by the browser's own gzip reader.
async function coreBytes() {
  const gzip = Uint8Array.from(atob(QUELLOR_CORE_GZIP), (c) => c.charCodeAt(0));
  const stream = new Blob([gzip]).stream().pipeThrough(new DecompressionStream("gzip"));
  return new Response(stream).arrayBuffer();
}

// The core's module is compiled from its bytes at once (web/CMakeLists.txt): the factory returns
// the module itself, whose `ready` resolves once its runtime has started.
coreBytes().then((wasmBinary) => createQuellorCore({
  wasmBinary,
  onProgress: (position) => postMessage({ op: "progress", position }),
}).ready).then((module) => {
  core = module;
  postMessage({
    op: "ready",
    defaultSheet: text(core._quellor_default_sheet()),
    serviceMailbox: text(core._quellor_service_mailbox()),
    viewStatus: text(core._quellor_view_status()),
  });
  while (pending.length > 0) handle(pending.shift());
});
