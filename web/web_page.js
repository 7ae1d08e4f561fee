// The page around the game (index.html): checks for WebGL2, turns the URL's parameters into
// the game's command line, shows the load's progress, and keeps the page a phone app's
// screen: no scrolling or zooming, the back gesture as the game's back key, sound allowed at
// the first touch. The module's own part (the storage) is storage.js.
(function () {
  'use strict';
  var body = document.body;
  var fill = document.getElementById('fill');
  var bar = document.getElementById('bar');
  var message = document.getElementById('message');
  var params = new URLSearchParams(location.search);

  var failed = false;
  function showFailure(text) {
    failed = true;
    message.textContent = text;
    message.className = 'failure';
    bar.style.display = 'none';
    body.classList.remove('running');
  }

  // URL parameters as the command line has them: ?autoplay=1&levels=3&seed=7&frames=600&verbose=1.
  // Each value goes to the game as one argument, which checks it as it checks its command line.
  var args = [];
  var flags = { autoplay: '--autoplay', verbose: '--verbose' };
  var valued = { levels: '--levels', seed: '--seed', frames: '--frames' };
  params.forEach(function (value, name) {
    if (flags[name]) {
      if (value !== '0' && value !== 'false') args.push(flags[name]);
    } else if (valued[name]) {
      args.push(valued[name], value);
    } else {
      console.warn('tidyplot: the URL parameter "' + name + '" means nothing to the game; ignored');
    }
  });

  // The module's download and compilation start first: both run off the page's thread, while
  // the WebGL2 check below holds it (a browser's first WebGL context takes 0.4 to 1.5 s with
  // software GL).
  var loads = { wasm: [0, 0], data: [0, 0] };
  var compiled = window.WebAssembly ? compileModule() : null;
  if (compiled) compiled.catch(function () {});  // reported where it is used

  // WebGL2 or a clear word why not: the game draws with nothing else.
  var probe = document.createElement('canvas');
  if (!window.WebAssembly || !probe.getContext('webgl2')) {
    var what = window.WebAssembly ? 'WebGL2' : 'WebAssembly';
    showFailure('Tidy Plot needs ' + what + ', which this browser does not offer or has turned off. ' +
                'Try a recent Chrome, Firefox, Safari or Edge, with hardware acceleration on.');
    body.setAttribute('data-result', 'failed: no ' + what);
    return;
  }

  // Sound may only start at a person's touch: every audio context the page makes (a sound layer
  // of the game, whichever it is) is kept here and resumed at the first touch, click or key.
  var audioContexts = [];
  var RealAudioContext = window.AudioContext || window.webkitAudioContext;
  if (RealAudioContext) {
    var Tracked = function () {
      var context = new (Function.prototype.bind.apply(RealAudioContext, [null].concat([].slice.call(arguments))))();
      audioContexts.push(context);
      return context;
    };
    Tracked.prototype = RealAudioContext.prototype;
    window.AudioContext = Tracked;
    if (window.webkitAudioContext) window.webkitAudioContext = Tracked;
  }
  function resumeAudio() {
    audioContexts.forEach(function (context) {
      if (context.state === 'suspended') context.resume();
    });
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resumeAudio, { capture: true, passive: true });
  });

  // Progress of the two downloads, the module and the content, by their bytes.
  function showProgress() {
    if (failed) return;  // the failure's word stays
    var done = loads.wasm[0] + loads.data[0];
    var total = loads.wasm[1] + loads.data[1];
    var percent = total > 0 ? Math.min(100, Math.round(100 * done / total)) : 0;
    fill.style.width = percent + '%';
    bar.setAttribute('aria-valuenow', String(percent));
    message.textContent = total > 0 ? 'Loading… ' + percent + ' %' : 'Loading…';
  }

  // The module, compiled as it downloads, its bytes counted on the way for the progress bar.
  function compileModule() {
    return fetch('tidyplot.wasm').then(function (response) {
      if (!response.ok) throw new Error('tidyplot.wasm: ' + response.status + ' ' + response.statusText);
      loads.wasm[1] = Number(response.headers.get('Content-Length')) || 0;
      var counted = response;
      if (response.body && window.TransformStream) {
        var counter = new TransformStream({
          transform: function (chunk, controller) {
            loads.wasm[0] += chunk.length;
            showProgress();
            controller.enqueue(chunk);
          }
        });
        counted = new Response(response.body.pipeThrough(counter),
                               { headers: { 'Content-Type': 'application/wasm' } });
      }
      if (WebAssembly.compileStreaming) return WebAssembly.compileStreaming(counted);
      return counted.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
    });
  }

  // The runtime asks for the module once its script runs: the one compiled since the page began.
  function instantiateWasm(imports, done) {
    compiled.then(function (module) {
      return WebAssembly.instantiate(module, imports).then(function (instance) {
        body.setAttribute('data-module-ready', String(Math.round(performance.now())));
        done(instance, module);
      });
    }).catch(function (error) {
      showFailure('The game did not load: ' + error.message);
      console.error('tidyplot: ' + error.message);
    });
    return {};
  }

  var firstFrameAt = 0;
  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    noExitRuntime: true,
    instantiateWasm: instantiateWasm,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    // The content's download reports "... (loaded/total)".
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m) {
        loads.data = [Number(m[1]), Number(m[2])];
        showProgress();
      }
    },
    tidyShowFailure: showFailure,
    tidyFirstFrameShown: function () {
      firstFrameAt = performance.now();
      body.setAttribute('data-first-frame', String(Math.round(firstFrameAt)));
      body.classList.add('running');
      document.getElementById('canvas').focus();
    },
    onAbort: function (what) { showFailure('The game stopped: ' + what); }
  };

  // The phone's back gesture (and the browser's back button) is the game's back key: an entry of
  // our own on the history takes it, and is put back each time.
  history.pushState({ tidyplot: true }, '');
  window.addEventListener('popstate', function () {
    history.pushState({ tidyplot: true }, '');
    if (Module._tidy_web_back) Module._tidy_web_back();
  });
  // Hidden is the game's pause (the game saves then, see storage.js); a page that goes for good
  // quits the game as closing its window would. One kept for going back (persisted) only pauses.
  window.addEventListener('pagehide', function (event) {
    if (!event.persisted && Module._tidy_web_close) Module._tidy_web_close();
  });
  // iOS zooms on a pinch whatever the viewport says.
  document.addEventListener('gesturestart', function (event) { event.preventDefault(); });

  var script = document.createElement('script');
  script.src = 'tidyplot.js';
  script.onerror = function () { showFailure('The game did not load: tidyplot.js is missing.'); };
  document.body.appendChild(script);
})();
