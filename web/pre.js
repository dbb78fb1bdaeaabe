// Runs inside the game's module before main. Saved progress lives in /data, an IndexedDB
// file system: it is filled from the browser's storage before main starts, and copied
// back after every write. When the browser refuses that storage (private mode, a full
// quota, no IndexedDB), /data stays in memory and the game says so.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = '/data';
  FS.mkdir(folder);
  addRunDependency('copperdrake-storage');
  var done = function (persistent, reason) {
    Module.cdStorage = { folder: folder, persistent: persistent, reason: reason };
    removeRunDependency('copperdrake-storage');
  };
  var inMemory = function (reason) {
    try { FS.unmount(folder); } catch (e) { /* never mounted */ }
    done(false, reason);
  };
  try {
    if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('this browser has no IndexedDB');
    FS.mount(IDBFS, {}, folder);
    FS.syncfs(true, function (error) {
      if (error) inMemory('the browser refused its storage (' + (error.message || error) + ')');
      else done(true, '');
    });
  } catch (e) {
    inMemory(String(e && e.message ? e.message : e));
  }

  // One copy at a time; a write during a copy asks for another right after it.
  var copying = false, again = false, warned = false;
  Module.cdFlush = function () {
    if (!Module.cdStorage || !Module.cdStorage.persistent) return;
    if (copying) { again = true; return; }
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error && !warned) {
        warned = true;
        Module.cdNotice('saved progress could not be written to the browser\'s storage: ' + (error.message || error));
      }
      if (again) { again = false; Module.cdFlush(); }
    });
  };
});

// The browser's back button is the game's back key: a guard entry stays on top of the
// history, and going back from it is handed to the game instead of leaving the page.
Module.postRun = Module.postRun || [];
Module.postRun.push(function () {
  history.pushState({ copperdrake: true }, '');
  window.addEventListener('popstate', function () {
    Module._cd_web_back();
    history.pushState({ copperdrake: true }, '');
  });
});
