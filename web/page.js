// The page's own script, run as the page is first laid out, before the program (bezier2d.js):
// shows the window, tells the program its canvas, registers the service worker that keeps the
// page working offline, and makes the canvas's WebGL context now (without a GPU a browser takes
// hundreds of milliseconds to start its graphics: better before the page first shows than while
// it should answer). Everything the page says is said here: the program's GLUT and GL tell it
// what happened (Module.page), and it shows that on the page and to a screen reader. It also
// drives the Pause button and follows the system's wish for reduced motion.
var Module = (function() {
  var element = document.getElementById.bind(document);
  var canvas = element('canvas'), pause = element('pause');
  var reduce = matchMedia('(prefers-reduced-motion: reduce)');
  var attributes = {alpha: false, depth: false, stencil: false, antialias: true};
  var paused = false, failure = null, lostTimer = null;
  var DESKTOP = ' The desktop program, bezier2d, shows the same curves.';
  var MESSAGES = {
    load: 'The page could not load its program (%). Check the connection and reload the page.',
    missing: 'The site is missing a file of this page (%). Reload the page later, once the site ' +
        'is whole again.',
    stopped: 'The program stopped (%). Reload the page to start it again.',
    webgl:
        'This page needs WebGL, which this browser does not offer (or has turned off).' + DESKTOP,
    lost: "The browser has taken away this page's WebGL drawing context and not given it back. " +
        'Reload the page to see the curves again.',
    shaders: 'This browser cannot draw the curves (%).' + DESKTOP,
  };

  // Puts a text into a live region (message or status) in a task of its own: Firefox tells a
  // screen reader nothing of a live region that changed along with other changes to the page.
  var say = function(region, text) {
    setTimeout(Object.assign, 0, element(region), {textContent: text});
  };
  // Shows the picture, or instead a message that says why there is none.
  var show = function(message) {
    element('stage').hidden = element('controls').hidden = message != null;
    say('message', message || '');
  };
  // Says why nothing can be drawn; a lasting failure is not replaced by a passing one.
  var fail = function(kind, detail) {
    if (failure && failure != 'lost') return;
    failure = kind;
    show(MESSAGES[kind].replace('%', detail));
  };
  var setPaused = function(wish, why) {
    paused = wish;
    Module.pause(paused);
    pause.textContent = paused ? 'Play' : 'Pause';
    say('status', paused ? 'Paused' + why : 'Playing');
  };
  // A file that did not arrive: missing from the host (its answer says so), or lost on the way.
  var failFile = function(file, answer) {
    if (!(answer instanceof Response)) return fail('load', file + ': ' + (answer || 'not arrived'));
    fail('missing', file + ': ' + answer.status + ' ' + answer.statusText);
  };
  element('stage').hidden = false;
  // A file of the page that did not arrive, or an error that stopped the program.
  addEventListener('error', function(event) {
    var file = event.target.src || event.target.href;
    if (!file) return fail('stopped', event.message);
    fetch(file, {method: 'HEAD', cache: 'no-store'}).then(function(response) {
      failFile(file, !response.ok && response);
    }, failFile.bind(null, file));
  }, true);
  // An error that stopped the program as it started, in the promise that started it.
  addEventListener('unhandledrejection', function(event) {
    fail('stopped', event.reason);
  });
  // A context lost before the program takes it over (gl_web.js) is asked back as well.
  canvas.addEventListener('webglcontextlost', function(event) {
    event.preventDefault();
  });
  canvas.getContext('webgl', attributes);
  // Without the worker the page still works, only not offline.
  if ('serviceWorker' in navigator && location.protocol.startsWith('http'))
    navigator.serviceWorker.register('sw.js').catch(function() {});

  return {
    canvas: canvas,
    contextAttributes: attributes,
    // The program's WebAssembly is fetched here, so that a file that fails to arrive is said.
    instantiateWasm: function(imports, receive) {
      var file = 'bezier2d.wasm';
      fetch(file, {credentials: 'same-origin'})
          .then(function(response) {
            if (!response.ok) throw response;
            return response.arrayBuffer();
          })
          .then(function(bytes) {
            return WebAssembly.instantiate(bytes, imports);
          })
          .then(function(result) {
            receive(result.instance);
          }, failFile.bind(null, file));
      return {};
    },
    onAbort: fail.bind(null, 'stopped'),
    // What the program's GLUT and GL tell the page.
    page: {
      // The first frame is drawn: the canvas names the curves, the hint and the Pause button show
      // (they could not answer before), and the page's benchmark finds it marked. The canvas takes
      // the focus then, unless the visitor has put it elsewhere, so that space works at once and a
      // screen reader says that the curves have come, with the hint; its ring shows where a
      // keyboard is likely, not on a touch screen. A system that asks for reduced motion gets the
      // page paused, which the status line says.
      drawn: function() {
        performance.mark('bezier2d first frame');
        canvas.setAttribute('aria-label', 'Three Bezier curves easing toward new random targets');
        document.querySelector('main').classList.remove('waiting');
        pause.addEventListener('click', function() {
          setPaused(!paused, '');
        });
        reduce.addEventListener('change', function() {
          setPaused(reduce.matches, ', as the system asks for reduced motion');
        });
        if (document.activeElement == document.body)
          canvas.focus({focusVisible: !matchMedia('(pointer: coarse)').matches});
        if (reduce.matches) setPaused(true, ', as the system asks for reduced motion');
      },
      // The caption's text, for screen readers.
      caption: function(text) {
        element('caption').textContent = text;
      },
      lost: function() {
        clearTimeout(lostTimer);
        lostTimer = setTimeout(fail, 5000, 'lost');  // said if not back within 5 s
      },
      // The context is back: if the page had said it was gone, the picture and the focus are back,
      // and that is said too.
      restored: function() {
        clearTimeout(lostTimer);
        if (failure != 'lost') return;
        failure = null;
        show(null);
        canvas.focus();
        say('status', 'The curves are back');
      },
      failed: fail,
    },
  };
})();
