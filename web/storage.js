// The data folder in the browser's storage (part of the module, run before main).
//
// /data is a folder in memory that emscripten's IDBFS mirrors into IndexedDB. Before main runs,
// the stored files are copied in (the game reads its save as from any folder); after each change
// the game makes there (web_main.cpp hears of it from the file layer), the folder is copied back.
// A copy is one IndexedDB transaction, which the browser commits whole or not at all, so the
// stored save is always either the old record or the new one, as the desktop's rename makes it.
// Copies run one at a time, in order; one asked for while another runs follows it.
//
// Storage that cannot be read (IndexedDB missing or refused) is never written over: the game
// plays from a fresh record and says so, and nothing is copied back.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var status = function (text) { document.body.setAttribute('data-storage', text); };
  FS.mkdir('/data');
  try {
    FS.mount(IDBFS, {}, '/data');
  } catch (e) {
    Module['tidyStorageUnusable'] = String(e);
    return;
  }
  addRunDependency('tidy-storage');
  FS.syncfs(true, function (error) {
    if (error) {
      Module['tidyStorageUnusable'] = String(error && error.message || error);
      console.error("storage: the browser's storage cannot be read (" + Module['tidyStorageUnusable'] +
                    "); playing from a fresh record that will not be kept");
      status('unusable');
    } else {
      status('loaded');
    }
    removeRunDependency('tidy-storage');
  });
});

(function () {
  var copying = false;
  var again = false;
  var copies = 0;
  Module['tidyPersist'] = function () {
    if (Module['tidyStorageUnusable']) return;
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    document.body.setAttribute('data-storage', 'saving');
    FS.syncfs(false, function (error) {
      copying = false;
      if (error) {
        var reason = String(error && error.message || error);
        console.error("storage: the save did not reach the browser's storage (" + reason + ')');
        document.body.setAttribute('data-storage', 'failed: ' + reason);
      } else {
        copies += 1;
        document.body.setAttribute('data-storage', again ? 'saving' : 'saved ' + copies);
      }
      if (again) {
        again = false;
        Module['tidyPersist']();
      }
    });
  };
})();
