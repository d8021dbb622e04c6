// The page around the game: canvas size, the browser's back, the page hidden and shown, the
// store's folder in IndexedDB, the service worker, and window.tessel for tests and tools.
"use strict";
(function () {
  const canvas = document.getElementById("canvas");
  const message = document.getElementById("message");
  const query = new URLSearchParams(location.search);
  let app = 0;  // the game's address in the module, once it runs
  let readyDone;
  const ready = new Promise((resolve) => { readyDone = resolve; });

  // The query string as the command line: ?seed=5&ads=off&fps&demo&renderer=software.
  function argumentsOf(q) {
    const args = [];
    const valued = { seed: "--seed", ads: "--ads", "demo-speed": "--demo-speed", "time-scale": "--time-scale",
                     renderer: "--renderer" };
    for (const [key, value] of q) {
      if (valued[key]) args.push(valued[key], value);
      else if (key === "fps" || key === "demo") args.push("--" + key);
      else if (key === "store" && value === "memory") args.push("--memory-store");
    }
    return args;
  }

  function say(text) {
    message.textContent = text;
    message.style.display = text ? "block" : "none";
  }

  // The store's folder is copied to IndexedDB after every write; one copy at a time, and a
  // write during a copy asks for one more. durable() settles when all writes so far are there.
  let syncing = false, again = false, waiters = [];
  function syncStore() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.warn("tessel: the store could not be copied to IndexedDB", err);
      if (again) { again = false; syncStore(); return; }
      const done = waiters; waiters = [];
      done.forEach((w) => w(!err));
    });
  }
  function durable() {
    if (!syncing && !again) return Promise.resolve(true);
    return new Promise((resolve) => waiters.push(resolve));
  }

  function fit() {
    const w = Math.max(1, Math.round(window.innerWidth));
    const h = Math.max(1, Math.round(window.innerHeight));
    canvas.style.width = w + "px";
    canvas.style.height = h + "px";
    if (app) Module._tessel_resize(app, w, h);
  }

  // A history entry of our own, so the browser's back reaches the game first.
  function keepBackEntry() {
    if (!history.state || !history.state.tessel) history.pushState({ tessel: true }, "");
  }
  window.addEventListener("popstate", () => {
    if (!app) return;
    Module._tessel_back(app);
    // The game quits on a back from the title; otherwise, once its frames have seen the
    // back, the entry is kept again.
    afterFrames(3, () => { if (!leaving) history.pushState({ tessel: true }, ""); });
  });
  let leaving = false;
  function afterFrames(n, then) {
    if (n <= 0) then();
    else requestAnimationFrame(() => afterFrames(n - 1, then));
  }
  // Escape is the back key too (the game's own keys are not read from the page).
  window.addEventListener("keydown", (e) => {
    if (e.key === "Escape" && app && !e.repeat) { e.preventDefault(); Module._tessel_back(app); }
  });

  function visibility(visible) { if (app) Module._tessel_visible(app, visible ? 1 : 0); }
  document.addEventListener("visibilitychange", () => visibility(document.visibilityState === "visible"));
  window.addEventListener("pagehide", () => visibility(false));
  window.addEventListener("pageshow", (e) => { if (e.persisted) visibility(true); });

  // No page scroll, pinch zoom or long-press menu over the game.
  for (const type of ["touchmove", "gesturestart", "dblclick", "contextmenu"])
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  window.addEventListener("resize", fit);
  window.addEventListener("orientationchange", fit);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", fit);

  window.Module = {
    canvas,
    arguments: argumentsOf(query),
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    preRun: [() => {
      // The settings file lives in IndexedDB: read back before the game opens it.
      FS.mkdir("/store");
      FS.mount(IDBFS, {}, "/store");
      addRunDependency("store");
      FS.syncfs(true, (err) => {
        if (err) console.warn("tessel: the saved game could not be read from IndexedDB", err);
        removeRunDependency("store");
      });
    }],
    tesselSyncStore: syncStore,
    tesselStarted(address) {
      app = address;
      // ?board=TEXT&store=memory (tests and tools): the game starts from that saved game.
      const board = query.get("board");
      if (board !== null) {
        const said = Module.ccall("tessel_board", "string", ["number", "string"], [app, board]);
        if (said !== "ok") console.warn("tessel: " + said);
      }
      fit();
      say("");
    },
    tesselReady() { window.tessel.readyAt = performance.now(); readyDone(); },
    tesselFailed(why) { say("Tessel cannot start: " + why); },
    tesselLeave() {
      leaving = true;
      durable().then(() => { if (history.length > 1) history.back(); else window.close(); });
    },
  };

  window.tessel = {
    ready,
    durable,
    // "gpu" (WebGL) or "software" (the CPU, onto a 2D canvas), once the game runs.
    get drawing() { return Module.tesselDrawing; },
    command(line) {
      if (!app) return "error: the game is still loading";
      return Module.ccall("tessel_command", "string", ["number", "string"], [app, String(line)]);
    },
    // Page coordinates (CSS pixels) of a canvas pixel.
    clientPoint(x, y) {
      const r = canvas.getBoundingClientRect();
      return { x: r.left + x * r.width / canvas.width, y: r.top + y * r.height / canvas.height };
    },
  };

  keepBackEntry();
  fit();
  if ("serviceWorker" in navigator && location.protocol !== "file:")
    navigator.serviceWorker.register("sw.js").catch((e) => console.warn("tessel: no offline copy", e));
})();
