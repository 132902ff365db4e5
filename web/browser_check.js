// Whether this browser can run the calculator. The program comes packed, and only a browser
// with DecompressionStream unpacks it (Chrome and Edge, Firefox 113, Safari 16.4 and later); a
// browser older still may fail to read the page's own scripts or to start the page. Either way
// the page says so at its top and hides what cannot work, rather than show a terminal where
// nothing happens. This script runs first and is written as the oldest browsers read scripts,
// so that they run it too.
var BrowserCheck = (function() {
  'use strict';

  var canRun = typeof WebAssembly === 'object' && typeof DecompressionStream === 'function';
  var started = false;

  // The page's scripts have all run by then: a script that this browser could not read, or
  // one that failed, never said that the page started.
  document.addEventListener('DOMContentLoaded', function() {
    if (canRun && started) return;
    document.getElementById('browser-too-old').hidden = false;
    document.getElementById('calculate').disabled = true;
    var needTheProgram = ['schematic', 'console', 'check'];
    for (var i = 0; i < needTheProgram.length; ++i) {
      document.getElementById(needTheProgram[i]).hidden = true;
    }
  });

  return {
    canRun: canRun,
    // Said by the page's last script once the page is running.
    pageStarted: function() { started = true; },
  };
})();
