// The game's own side of the page, put in longshot.js before the game's code: the page's options as
// command-line flags, the data folder kept in IndexedDB, sound after the first gesture, and the
// hooks the page uses (docs/web.md).
(function () {
  // The game's threads load this file too; all of this belongs to the page's main thread.
  if (typeof window === 'undefined' || Module['ENVIRONMENT_IS_PTHREAD']) return;

  var L = Module.longshot = Module.longshot || {};

  function send(name, detail) {
    window.dispatchEvent(new CustomEvent(name, { detail: detail }));
  }
  function warn(text) {
    (Module.printErr || console.warn)('[warning] ' + text);
  }

  // Page options become the game's flags; anything else is left out, so the address cannot hand the
  // game a flag it does not expect (the game's own parser checks the values).
  var FLAGS = { 'bot': '--bot', 'frame-stats': '--frame-stats' };
  var VALUES = { 'scene': '--scene', 'seed': '--seed', 'seconds': '--seconds', 'frames': '--frames' };
  L.argumentsFromQuery = function (search) {
    var args = [];
    new URLSearchParams(search).forEach(function (value, key) {
      if (Object.prototype.hasOwnProperty.call(FLAGS, key)) {
        args.push(FLAGS[key]);
      } else if (Object.prototype.hasOwnProperty.call(VALUES, key)) {
        if (value === '') warn("page option '" + key + "' needs a value: left out");
        else args.push(VALUES[key], value);
      } else {
        warn("unknown page option '" + key + "' left out");
      }
    });
    return args;
  };
  if (!Module.arguments) Module.arguments = L.argumentsFromQuery(window.location.search);

  L.makeSyncer = longshotMakeSyncer;

  // The game's loop runs from the page while the frame of the function that started it stays in
  // use (app/Web.cpp): from then on every call into the game runs below that frame.
  var keptStack = 0;
  L.keepStack = function (sp) { keptStack = sp; };
  function holdStack() {
    if (keptStack && stackSave() > keptStack) stackRestore(keptStack);
  }
  Module.postRun = Module.postRun || [];
  if (typeof Module.postRun === 'function') Module.postRun = [Module.postRun];
  Module.postRun.push(holdStack);
  var pagePreMainLoop = Module.preMainLoop;
  Module.preMainLoop = function () {
    holdStack();
    return pagePreMainLoop ? pagePreMainLoop() : undefined;
  };

  var syncer = null;
  L.requestSync = function () { if (syncer) syncer.request(); };
  L.flush = L.requestSync;
  L.back = function () { if (Module._longshot_back) Module._longshot_back(); };
  L.firstFrame = function () { send('longshot-first-frame', { ms: performance.now() }); };
  L.exited = function (code) { send('longshot-exit', { code: code }); };

  Module.preRun = Module.preRun || [];
  if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun.push(function () {
    // The page may hold the game back (another tab already plays): nothing is opened before.
    if (Module.startGate && typeof Module.startGate.then === 'function') {
      addRunDependency('longshot-gate');
      Module.startGate.then(function () { removeRunDependency('longshot-gate'); },
                            function () { /* refused: the game never starts */ });
    }
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('longshot-data');
    FS.syncfs(true, function (err) {
      if (err) warn('the saved game could not be read from the browser storage (' + err + '): starting afresh');
      syncer = L.makeSyncer(function (done) { FS.syncfs(false, done); },
                            function (ok, err) {
                              if (!ok) warn('the game could not be saved to the browser storage (' + err + '): trying again');
                              send('longshot-saved', { ok: ok });
                            },
                            function (fn, ms) { setTimeout(fn, ms); });
      removeRunDependency('longshot-data');
    });
  });

  // Leaving the page (tab hidden, closed, app switched): what the last frame saved goes to storage.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') L.requestSync();
  });

  // Browsers start sound only after a gesture on the page.
  function resumeAudio() {
    var sdl = Module['SDL2'];
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['pointerdown', 'touchend', 'keydown', 'mousedown'].forEach(function (ev) {
    window.addEventListener(ev, resumeAudio, true);
  });

  // The packed files' download, for the page's loading bar.
  var pageStatus = Module.setStatus;
  Module.setStatus = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (m) send('longshot-progress', { done: Number(m[1]), total: Number(m[2]) });
    if (pageStatus) pageStatus(text);
  };
})();
