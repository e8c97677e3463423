// The browser build's writes of saved state to storage (app/web/sync.js): never two at once, none
// lost when asked during a write, a failed one tried again.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const makeSyncer = require('../../app/web/sync.js');

function harness() {
  const h = { started: 0, running: 0, maxRunning: 0, pending: [], timers: [], results: [] };
  h.syncer = makeSyncer(
    (done) => { h.started++; h.running++; h.maxRunning = Math.max(h.maxRunning, h.running); h.pending.push(done); },
    (ok) => h.results.push(ok),
    (fn, ms) => h.timers.push({ fn, ms }));
  h.finish = (err) => { h.running--; h.pending.shift()(err || null); };
  return h;
}

test('requests during a write make exactly one more write after it', () => {
  const h = harness();
  h.syncer.request();
  h.syncer.request();
  h.syncer.request();
  assert.strictEqual(h.started, 1);
  h.finish();
  assert.strictEqual(h.started, 2, 'the state changed during the first write: written again');
  h.finish();
  assert.strictEqual(h.started, 2);
  assert.strictEqual(h.maxRunning, 1);
  assert.deepStrictEqual(h.results, [true, true]);
  assert.strictEqual(h.syncer.busy(), false);
});

test('a failed write is retried later, with a longer wait each time, and requests meanwhile wait for it', () => {
  const h = harness();
  h.syncer.request();
  h.finish(new Error('quota'));
  assert.strictEqual(h.timers.length, 1);
  h.syncer.request();
  assert.strictEqual(h.started, 1, 'no write while waiting to retry');
  h.timers.shift().fn();
  assert.strictEqual(h.started, 2);
  h.finish(new Error('quota'));
  assert.ok(h.timers[0].ms > 500, 'waits longer after a second failure');
  h.timers.shift().fn();
  h.finish();
  assert.deepStrictEqual(h.results, [false, false, true]);
  assert.strictEqual(h.syncer.busy(), false);
  assert.strictEqual(h.maxRunning, 1);
});
