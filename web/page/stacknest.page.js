// The page around the game: the loading bar, the game's options from the query string
// (?level=3&demo becomes --level 3 --demo), the program's download, one tab at a time, the offline
// worker and its updates, and window.stacknest, a few read-only hooks for tests.
(function () {
  'use strict';
  const fill = document.getElementById('fill');
  const percent = document.getElementById('percent');
  const message = document.getElementById('message');
  const loading = document.getElementById('loading');
  // A canvas unit is the geometric mean of the canvas's width/1080 and height/1920: CSS cannot take
  // that root, so the page gives the loading screen its unit (the stylesheet's estimate stands until
  // then).
  function measure() {
    const r = document.getElementById('canvas').getBoundingClientRect();
    if (r.width > 0 && r.height > 0)
      loading.style.setProperty('--u', Math.sqrt((r.width / 1080) * (r.height / 1920)) + 'px');
  }
  measure();
  window.addEventListener('resize', measure);
  function fail(text) {
    message.textContent = text;
    loading.classList.remove('done');
  }

  // The build pins each file to its content (stacknest.wasm?v=<hash>), with its size for the bar.
  let files = {};
  try {
    files = JSON.parse(document.getElementById('stacknest-files').textContent);
  } catch (e) {
    console.warn('page: no file list, loading the files unpinned');
  }
  function locate(name) {
    return files[name] ? name + '?v=' + files[name].v : name;
  }

  // The bar covers every byte the game waits for: its script, the program and the data pack,
  // weighed by their sizes. The last step, starting the program, shows as 100% and a word.
  const received = { 'stacknest.js': 0, 'stacknest.wasm': 0, 'stacknest.data': 0 };
  const sizes = {};
  let totalSize = 0;
  for (const name in received) {
    sizes[name] = files[name] ? files[name].size : 1;
    totalSize += sizes[name];
  }
  let shown = -1;
  function progress(name, bytes) {
    received[name] = Math.max(received[name], Math.min(sizes[name], bytes));
    let got = 0;
    for (const n in received) got += received[n];
    const p = Math.floor((100 * got) / totalSize);
    if (p === shown) return;
    shown = p;
    fill.style.width = p + '%';
    percent.textContent = p + '%';
    if (p >= 100) message.textContent = 'Starting…';
  }

  // The program downloads from the first moment, beside the game's script and the data, and
  // compiles as it arrives; the bytes are counted on the way through.
  const wasmUrl = locate('stacknest.wasm');
  const wasmResponse = fetch(wasmUrl, { credentials: 'same-origin' }).then(function (response) {
    if (!response.ok) throw new Error('HTTP ' + response.status + ' for ' + wasmUrl);
    if (!response.body || typeof ReadableStream !== 'function') return response;
    const reader = response.body.getReader();
    let count = 0;
    const counted = new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (chunk) {
          if (chunk.done) {
            progress('stacknest.wasm', sizes['stacknest.wasm']);
            controller.close();
            return;
          }
          count += chunk.value.byteLength;
          progress('stacknest.wasm', count);
          controller.enqueue(chunk.value);
        });
      },
      cancel: function (why) { return reader.cancel(why); },
    });
    return new Response(counted, { headers: { 'Content-Type': 'application/wasm' } });
  });

  function instantiateWasm(imports, done) {
    progress('stacknest.js', sizes['stacknest.js']);  // it is running: it has arrived
    wasmResponse.then(function (response) {
      if (typeof WebAssembly.instantiateStreaming === 'function') {
        return WebAssembly.instantiateStreaming(response, imports);
      }
      return response.arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
    }).then(function (result) {
      done(result.instance, result.module);
    }, function (e) {
      console.warn('page: the program could not be loaded: ' + e);
      fail('The game could not be loaded. Check the connection and reload the page.');
    });
    return {};  // the exports come through done()
  }

  // One tab plays at a time. Each tab keeps the player's data in memory and writes whole values, so
  // two running at once would undo each other's progress: the tab holding the lock runs the game,
  // any other shows "open in another tab" and loads nothing that could write. "Play here" asks the
  // holder to save and stop; the lock passes once it has let go.
  const tabLock = 'stacknest-game';
  const takeOverKey = 'stacknest-take-over';
  const elsewhere = document.getElementById('elsewhere');
  const playHere = document.getElementById('play-here');
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('stacknest-tabs') : null;
  let tab = 'starting';
  let releaseTab = null;
  let gameAdded = false;
  let gameRunning = false;
  let gameLeft = false;
  let leaveAtFirstFrame = false;

  function addGame() {
    if (gameAdded) return;
    gameAdded = true;
    const script = document.createElement('script');
    script.src = locate('stacknest.js');
    script.async = true;
    document.body.appendChild(script);
  }
  function showElsewhere(shown) {
    elsewhere.hidden = !shown;
    playHere.disabled = false;
    loading.classList.toggle('elsewhere', shown);
    if (shown) loading.classList.remove('done');
    else if (gameRunning) loading.classList.add('done');
  }
  function holdTab(lock) {
    if (!lock) {
      tab = 'elsewhere';
      showElsewhere(true);
      return undefined;
    }
    tab = 'active';
    showElsewhere(false);
    addGame();
    return new Promise(function (resolve) { releaseTab = resolve; });
  }
  function claimTab(wait) {
    if (!navigator.locks) {  // an old browser: nothing to share the game with
      tab = 'active';
      addGame();
      return;
    }
    navigator.locks.request(tabLock, wait ? {} : { ifAvailable: true }, holdTab).catch(function (e) {
      console.warn('page: the tab lock failed (' + e + '); playing here');
      tab = 'active';
      addGame();
    });
  }
  function letGo() {
    const release = releaseTab;
    releaseTab = null;
    if (release) release();
  }
  function leave() {
    if (tab !== 'active') return;
    if (gameAdded && !gameRunning) {  // still loading: it stops as soon as it is up
      leaveAtFirstFrame = true;
      return;
    }
    if (gameRunning) Module._stacknest_leave();
    gameRunning = false;
    gameLeft = true;
    tab = 'elsewhere';
    showElsewhere(true);
    letGo();
  }
  if (channel) channel.onmessage = function (e) { if (e.data === 'take-over') leave(); };
  playHere.addEventListener('click', function () {
    if (gameLeft) {
      // A game that has stopped does not start again in the same page: a fresh one takes over.
      try { sessionStorage.setItem(takeOverKey, '1'); } catch (e) { /* the player taps once more */ }
      location.reload();
      return;
    }
    playHere.disabled = true;
    if (channel) channel.postMessage('take-over');
    claimTab(true);
  });
  let takingOver = false;
  try {
    takingOver = sessionStorage.getItem(takeOverKey) === '1';
    sessionStorage.removeItem(takeOverKey);
  } catch (e) { /* no session storage: an ordinary start */ }
  if (takingOver && channel) channel.postMessage('take-over');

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
    status: function () {
      const s = gameRunning || (window.Module && Module.calledRun)
        ? JSON.parse(Module.UTF8ToString(Module._stacknest_status())) : { running: false };
      s.tab = tab === 'active' ? 'active' : 'elsewhere';
      return s;
    },
    setPref: function (key, value) { return Module.ccall('stacknest_set_pref', 'number', ['string', 'string'], [key, value]) === 1; },
    getPref: function (key) { return JSON.parse(Module.UTF8ToString(Module.ccall('stacknest_get_pref', 'number', ['string'], [key]))); },
  };
  Object.freeze(hooks);
  window.stacknest = hooks;

  // Made only by the game itself: a trial context here would cost a phone as much as the real one.
  const noWebGL = 'This browser cannot show the game (it has no WebGL2).';
  if (typeof WebGL2RenderingContext === 'undefined') fail(noWebGL);

  // What the first frame does not need (the music) is in the site beside the pack, as assets/<path>:
  // it downloads once the game is on screen and goes into the game's files, and the game hears
  // of each file as it lands (a clip it is already playing joins at its time).
  const late = Object.keys(files).filter(function (n) { return n.startsWith('assets/'); });
  function fetchLate() {
    return Promise.all(late.map(function (name) {
      const url = locate(name);
      return fetch(url, { credentials: 'same-origin' }).then(function (response) {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        return response.arrayBuffer();
      }).then(function (bytes) {
        const path = '/' + name;
        Module.FS_createPath('/', path.slice(1, path.lastIndexOf('/')), true, true);
        Module.FS_createDataFile(path, null, new Uint8Array(bytes), true, true, true);
        Module.snArrived.push(name.slice('assets/'.length));
      }).catch(function (e) {
        console.warn('page: ' + url + ' did not arrive (' + e + '); the game goes on without it');
      });
    }));
  }

  // After the first frame and the late files, so the worker's copy comes out of the HTTP cache
  // instead of competing with the downloads.
  // A page the player keeps open, or comes back to from the background, would never load a newer
  // build on its own: it asks at start and whenever it is shown again. A new worker installs beside
  // the running game, which goes on with the files it has; the next start is the new build.
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    // A page the worker already serves asks its registration directly (a register() call would
    // queue behind the browser's own jobs); a first registration has just fetched the worker.
    navigator.serviceWorker.getRegistration().then(function (known) {
      const fresh = !(known && known.active);
      return Promise.all([fresh ? navigator.serviceWorker.register('sw.js') : known, fresh]);
    }).then(function ([registration, fresh]) {
      const check = function () {
        registration.update().catch(function (e) { console.info('page: no update check now (' + e + ')'); });
      };
      if (!fresh) check();
      document.addEventListener('visibilitychange', function () { if (document.visibilityState === 'visible') check(); });
      window.addEventListener('pageshow', function (e) { if (e.persisted) check(); });
    }).catch(function (e) {
      console.warn('page: no offline copy: ' + e);
    });
  }

  // Told once, over the game, which plays on regardless.
  const notice = document.getElementById('notice');
  function storageRefused() {
    notice.textContent = 'Progress can\'t be saved in this window';
    notice.hidden = false;
    setTimeout(function () { notice.classList.add('gone'); }, 6000);
  }

  window.Module = {
    arguments: args,
    canvas: document.getElementById('canvas'),
    locateFile: locate,
    instantiateWasm: instantiateWasm,
    snLate: late.map(function (n) { return n.slice('assets/'.length); }),
    snArrived: [],
    // The game decodes its pictures and sounds itself: the browser need not do it first.
    noImageDecoding: true,
    noAudioDecoding: true,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    // The data pack's loader reports "Downloading data... (loaded/total)".
    setStatus: function (text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) progress('stacknest.data', (Number(m[1]) / Number(m[2])) * sizes['stacknest.data']);
    },
    onFirstFrame: function () {
      // Set once, here: the benchmark reads it as navigation-to-first-frame.
      Object.defineProperty(window, '__stacknestFirstFrameMs', { value: performance.now() });
      gameRunning = true;
      loading.classList.add('done');
      firstFrame();
      if (leaveAtFirstFrame) leave();
      setTimeout(function () { fetchLate().then(keepForOffline); }, 0);
    },
    onStorageRefused: storageRefused,
    onAbort: function (what) {
      fail('The game stopped: ' + what);
      if (leaveAtFirstFrame) letGo();  // a tab waits for this one
    },
    onNoWebGL: function () { fail(noWebGL); },
  };
  progress('stacknest.js', 0);
  claimTab(takingOver);
})();
