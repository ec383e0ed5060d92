// The page around the game: the loading bar, the game's options from the query string
// (?level=3&demo becomes --level 3 --demo) and window.stacknest, a few read-only hooks for tests.
(function () {
  'use strict';
  const fill = document.getElementById('fill');
  const message = document.getElementById('message');
  const loading = document.getElementById('loading');
  // The download of the assets is most of the bar; the program's start is the rest.
  let dataShare = 0;
  function showProgress(fraction) {
    fill.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
  }
  function fail(text) {
    message.textContent = text;
    loading.classList.remove('done');
  }

  const args = [];
  for (const [key, value] of new URLSearchParams(location.search)) {
    args.push('--' + key);
    if (value !== '') args.push(value);
  }

  let firstFrame;
  const ready = new Promise(function (resolve) { firstFrame = resolve; });
  const hooks = {
    ready: ready,
    firstFrameMs: function () { return window.__stacknestFirstFrameMs === undefined ? null : window.__stacknestFirstFrameMs; },
    status: function () { return JSON.parse(Module.UTF8ToString(Module._stacknest_status())); },
    setPref: function (key, value) { return Module.ccall('stacknest_set_pref', 'number', ['string', 'string'], [key, value]) === 1; },
    getPref: function (key) { return JSON.parse(Module.UTF8ToString(Module.ccall('stacknest_get_pref', 'number', ['string'], [key]))); },
  };
  Object.freeze(hooks);
  window.stacknest = hooks;

  if (!document.createElement('canvas').getContext('webgl2')) {
    fail('This browser cannot show the game (it has no WebGL2).');
  }

  window.Module = {
    arguments: args,
    canvas: document.getElementById('canvas'),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    // The asset loader reports "Downloading data... (loaded/total)".
    setStatus: function (text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) {
        dataShare = Number(m[1]) / Number(m[2]);
        showProgress(0.1 + 0.8 * dataShare);
      }
    },
    monitorRunDependencies: function (left) { if (left === 0) showProgress(0.95); },
    onRuntimeInitialized: function () { showProgress(1); },
    onFirstFrame: function () {
      // Set once, here: the benchmark reads it as navigation-to-first-frame.
      Object.defineProperty(window, '__stacknestFirstFrameMs', { value: performance.now() });
      loading.classList.add('done');
      firstFrame();
    },
    onAbort: function (what) { fail('The game stopped: ' + what); },
  };
  showProgress(0.05);
})();
