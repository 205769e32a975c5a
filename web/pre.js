// The page's side of the game, run before main(): the save folder kept in the browser's
// IndexedDB, and the hooks the page (index.html) and its test read.

(function () {
  var saveFolder = '/saves';

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.PONDARA_DATA_DIR = saveFolder;
    // The game prints one line when its first picture is shown; the page times the load by it.
    ENV.PONDARA_REPORT_FIRST_FRAME = '1';
    FS.mkdir(saveFolder);
    FS.mount(IDBFS, {}, saveFolder);
    // main() starts only once the saves of the last visit are back in the folder.
    addRunDependency('pondara-saves');
    FS.syncfs(true, function (err) {
      if (err) console.warn('Pondara: the saved game could not be read: ' + err);
      removeRunDependency('pondara-saves');
    });
  });

  // Copies the save folder into IndexedDB; the game calls it after each save. One copy runs at a
  // time: a save during a copy starts another copy when it ends.
  var copying = false;
  var again = false;
  Module.pondaraSaveCopies = 0;
  Module.pondaraFlushSaves = function () {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err) console.warn('Pondara: the game could not be saved in this browser: ' + err);
      else Module.pondaraSaveCopies++;
      if (again) {
        again = false;
        Module.pondaraFlushSaves();
      }
    });
  };
  // Whether every save made so far is in IndexedDB.
  Module.pondaraSavesSettled = function () {
    return !copying && !again;
  };
  // Leaving the page (tab closed, app switched on a phone): copy once more for good measure.
  addEventListener('pagehide', function () {
    if (Module.pondaraFlushSaves && typeof FS !== 'undefined') Module.pondaraFlushSaves();
  });

  var printErr = Module.printErr || function (text) { console.warn(text); };
  Module.printErr = function (text) {
    if (Module.pondaraFirstFrameMs === undefined && /first frame at/.test(text)) {
      Module.pondaraFirstFrameMs = performance.now();
      if (Module.onFirstFrame) Module.onFirstFrame();
      return;
    }
    printErr(text);
  };
})();
