// The core with threads where the page may have them. Served cross-origin isolated (by the
// server's headers, or by sw.js, which adds them to the site's files it serves, so from the visit
// after the first), the page's worker is threads-worker.js, started by its address, with the core
// built with threads and a budget of the machine's threads that leaves one to the page. Elsewhere
// (file://, the single file, a server without the headers before sw.js serves the page) and on a
// machine of one or two threads, quellorThreadsWorker() gives null and page.js starts the
// one-thread worker of core-worker.js; none of the threads' files is then loaded.
"use strict";

(() => {
  const kThreadsMost = 4; // at most the core's pool of workers and the calling thread (api.cpp)

  window.quellorThreadsWorker = () => {
    if (!self.crossOriginIsolated) return null;
    const threads = Math.min((navigator.hardwareConcurrency || 1) - 1, kThreadsMost);
    if (threads < 2) return null;
    // For the curious and the tests: the threads the core's kernel may take.
    document.documentElement.dataset.coreThreads = String(threads);
    return new Worker(`threads-worker.js?threads=${threads}`);
  };
})();
