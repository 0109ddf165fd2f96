// Registers the page's service worker (sw.js), which keeps the site's files so that the page
// loads without a network after its first visit and can be installed as an app. Only where the
// page is served over http(s): a page opened from the disk has no service worker (and needs none).
"use strict";

(() => {
  const served = location.protocol === "https:" || location.protocol === "http:";
  if (!served || !("serviceWorker" in navigator)) return;
  // After the page's own start, which the worker's first caching would otherwise slow down.
  window.addEventListener("load", () => {
    navigator.serviceWorker.register("sw.js").catch((error) => {
      console.warn(`Quellor: the page will not work offline: ${error.message}`);
    });
  });
})();
