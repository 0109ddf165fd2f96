// The page's worker with the core built with threads (threads.js starts it, for a page served
// cross-origin isolated). It loads the core's script (core-threads.js: createQuellorCore and the
// module gzipped, which each of the module's pool workers loads too) and then runs worker.js, as
// the one-thread worker does; only the factory is wrapped here, so that worker.js stays one for
// both cores: the module learns its script's address for its pool workers, and the fast kernel
// gets the page's budget of threads (?threads=N of this worker's address) before the first run.
// The kernel's first thread is this worker's own, which may wait (Atomics.wait) as the kernel's
// threads meet, as the page's main thread may not.
"use strict";

/* global createQuellorCore:writable */

importScripts("core-threads.js");

(() => {
  const script = new URL("core-threads.js", self.location.href).href;
  const threads = Number(new URL(self.location.href).searchParams.get("threads")) || 1;
  const factory = createQuellorCore;
  // worker.js takes the module from the factory's `ready` (the one-thread core is compiled at
  // once and returns the module itself); this core is compiled asynchronously, for its pool
  // workers, and its factory returns that promise.
  createQuellorCore = (options) => ({
    ready: factory({ ...options, mainScriptUrlOrBlob: script }).then((module) => {
      module._quellor_set_thread_budget(threads);
      return module;
    }),
  });
})();
