// The core with threads where the page may have them. Served cross-origin isolated (by the
// server's headers, or by sw.js, which adds them to the site's files it serves, so from the visit
// after the first), the page's worker is threads-worker.js, started by its address, with the core
// built with threads and a budget of the machine's threads that leaves one to the page.
// Elsewhere quellorThreadsWorker() gives null and page.js starts the one-thread worker of
// core-worker.js, and none of the threads' files is loaded: from file://, from a server without
// the headers before sw.js serves the page, in the single file however it is served, on a machine
// of one or two threads, and where the browser cannot reserve the core's shared memory (its most,
// 2 GB, as the one-thread core's), which would stop the threaded worker before it is ever ready.
"use strict";

(() => {
  // Only the site has the threads' files, beside this script; in the single file this script is
  // inlined (it has no address) and the page keeps to its one-thread core, however it is served.
  const script = document.currentScript ? document.currentScript.src : "";
  const kThreadsMost = 4; // at most the core's pool of workers and the calling thread (api.cpp)
  const kMemoryPages = 32768; // the core's most memory, in pages of 64 KiB

  function sharedMemoryWorks() {
    try {
      return new WebAssembly.Memory({ initial: 1, maximum: kMemoryPages, shared: true }) !== null;
    } catch {
      return false;
    }
  }

  window.quellorThreadsWorker = () => {
    if (!self.crossOriginIsolated || script === "") return null;
    const threads = Math.min((navigator.hardwareConcurrency || 1) - 1, kThreadsMost);
    if (threads < 2 || !sharedMemoryWorks()) return null;
    // For the curious and the tests: the threads the core's kernel may take.
    document.documentElement.dataset.coreThreads = String(threads);
    return new Worker(new URL(`threads-worker.js?threads=${threads}`, script));
  };
})();
