// The page around the game: the loading bar, the game's options from the query string
// (?level=3&demo becomes --level 3 --demo), the program's download, the offline worker and
// window.stacknest, a few read-only hooks for tests.
(function () {
  'use strict';
  const fill = document.getElementById('fill');
  const percent = document.getElementById('percent');
  const message = document.getElementById('message');
  const loading = document.getElementById('loading');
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
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('page: no offline copy: ' + e);
    });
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
      loading.classList.add('done');
      firstFrame();
      setTimeout(function () { fetchLate().then(keepForOffline); }, 0);
    },
    onAbort: function (what) { fail('The game stopped: ' + what); },
    onNoWebGL: function () { fail(noWebGL); },
  };
  progress('stacknest.js', 0);
})();
