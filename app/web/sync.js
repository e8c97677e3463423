// Writes of the data folder to storage: one at a time; a request during a write runs another after
// it (the state may have changed since that one began); a failed one is tried again later, waiting
// longer after each failure. Put in longshot.js before pre.js; tests/webbuild loads it in node.
//   syncfs(done)       starts a write and calls done(error or null) at its end
//   onDone(ok, error)  after each write
//   schedule(fn, ms)   runs fn later
var longshotMakeSyncer = function (syncfs, onDone, schedule) {
  var running = false, wanted = false, waiting = false, failures = 0;
  function run() {
    running = true;
    wanted = false;
    syncfs(function (err) {
      running = false;
      onDone(!err, err);
      if (err) {
        wanted = true;
        failures++;
        waiting = true;
        schedule(function () {
          waiting = false;
          if (wanted && !running) run();
        }, Math.min(30000, 500 * Math.pow(2, failures - 1)));
        return;
      }
      failures = 0;
      if (wanted) run();
    });
  }
  return {
    request: function () {
      wanted = true;
      if (!running && !waiting) run();
    },
    // A write is running, waiting to be retried, or asked for.
    busy: function () { return running || waiting || wanted; }
  };
};
if (typeof module === 'object' && module && module.exports) module.exports = longshotMakeSyncer;
