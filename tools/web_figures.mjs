#!/usr/bin/env node
// The browser build's figures, measured in one run next to the native build's:
//   node tools/web_figures.mjs [--native build/release/app/longshot] [--seconds 20] [--loads 3]
//                              [--compare DIR [--rounds 2]] [--phone 1]
// - the page's download: every file of build/web/app, gzip-compressed as the server sends it;
// - navigation to the first menu frame (the game's "longshot-first-frame" event), median of fresh loads;
// - quest 1 at 1280 x 720 (with --phone 1: held sideways on a phone, 915 x 412 points at 2.6 pixels
//   a point, so 2379 x 1071 drawn; the native build stays at 1280 x 720): median and 95th-percentile frame time (the game's own --frame-stats line)
//   in headless Chromium (software WebGL) and in the native build drawing offscreen (software GL);
// - the page's memory at the end of the quest (the game's memory only grows, so it is the peak), the
//   JavaScript heap, and the peak resident memory of Chromium's page, GPU and browser processes.
// Needs the browser build (tools/web.sh --build-only), Debian's chromium and puppeteer-core (the
// browser test's, tests/web/node_modules).
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const require = createRequire(join(root, 'tests', 'web', 'package.json'));
const puppeteer = require('puppeteer-core');
const { findChromium } = await import(join(root, 'tests', 'web', 'browser.mjs'));

const opts = { native: join(root, 'build', 'release', 'app', 'longshot'), seconds: 20, loads: 3, compare: '', rounds: 2, phone: 0 };
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; i++) {
  const key = argv[i].replace(/^--/, '');
  if (!(key in opts) || i + 1 >= argv.length) {
    console.error(`web_figures: unknown or incomplete option ${argv[i]}`);
    process.exit(2);
  }
  opts[key] = key === 'native' || key === 'compare' ? argv[++i] : Number(argv[++i]);
}
const app = join(root, 'build', 'web', 'app');
if (!existsSync(join(app, 'index.html'))) {
  console.error('web_figures: no browser build (run tools/web.sh --build-only)');
  process.exit(2);
}
// Quest 1 as the native benchmarks start it: the tutorial done, the quest chosen, the town loaded.
const QUEST_SCRIPT = 'set Tutorial int 1\nset Quest int 1\nat 0.5 click PopupCanvas/InfoPopUp/Ok\n';

function walk(dir) {
  return readdirSync(dir).flatMap((n) => {
    const p = join(dir, n);
    return statSync(p).isDirectory() ? walk(p) : [p];
  });
}

function download() {
  let raw = 0, gz = 0;
  const parts = {};
  for (const f of walk(app)) {
    const data = readFileSync(f);
    const z = gzipSync(data, { level: 6 }).length;
    raw += data.length;
    gz += z;
    const name = f.slice(app.length + 1);
    if (name.startsWith('longshot.')) parts[name] = z;
  }
  return { raw, gz, parts };
}

function median(v) {
  const s = [...v].sort((a, b) => a - b);
  return s[Math.floor((s.length - 1) / 2)];
}

function perfLine(text) {
  const m = /\[perf\] frames=(\d+) frame_median_ms=([\d.]+) frame_p95_ms=([\d.]+) cpu_median_ms=([\d.]+) cpu_p95_ms=([\d.]+)/.exec(text);
  return m ? { frames: Number(m[1]), median: Number(m[2]), p95: Number(m[3]), cpu: Number(m[4]), cpuP95: Number(m[5]) } : null;
}

async function serve(dir = app) {
  const child = spawn(process.execPath, [join(root, 'web', 'serve.mjs'), dir, '--host', '127.0.0.1', '--port', '0'],
                      { stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, LONGSHOT_WEB_QUIET: '1' } });
  const url = await new Promise((ok, fail) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /(http:\/\/[^\s]+)/.exec(out);
      if (m) ok(m[1].replace(/\/?$/, '/'));
    });
    child.on('exit', () => fail(new Error('the server stopped: ' + out)));
  });
  return { url, stop: () => child.kill() };
}

const VIEWPORT = opts.phone
  ? { width: 915, height: 412, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true, isLandscape: true }
  : { width: 1280, height: 720 };
const SIZE = opts.phone ? '915 x 412 points at 2.6' : '1280 x 720';

async function browser() {
  const profile = mkdtempSync(join(tmpdir(), 'longshot-figures-'));
  // Software WebGL by default (SwiftShader); LONGSHOT_FIGURES_ANGLE=gl draws through the system's
  // OpenGL instead (Mesa's llvmpipe here, as the native build does).
  const angle = process.env.LONGSHOT_FIGURES_ANGLE || 'swiftshader';
  const args = ['--headless=new', `--use-angle=${angle}`, '--enable-unsafe-swiftshader', '--disable-quic',
                '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const b = await puppeteer.launch({ executablePath: findChromium(), headless: true, args,
                                      userDataDir: profile, defaultViewport: VIEWPORT });
  const close = b.close.bind(b);
  b.close = async () => { await close().catch(() => {}); rmSync(profile, { recursive: true, force: true }); };
  return b;
}

// The peak resident memory (the kernel's VmHWM) of Chromium's processes by kind: the page's own
// process ("renderer": the game's memory, its JavaScript), the GPU process (where the software
// rasteriser draws the game's WebGL) and the browser process. Several of a kind: the largest.
async function processPeaks(b) {
  const session = await b.target().createCDPSession();
  const { processInfo } = await session.send('SystemInfo.getProcessInfo');
  const peaks = {};
  for (const p of processInfo) {
    let kb = 0;
    try {
      const m = /VmHWM:\s+(\d+) kB/.exec(readFileSync(`/proc/${p.id}/status`, 'utf8'));
      kb = m ? Number(m[1]) : 0;
    } catch (e) {
      continue;  // gone already, or not this machine's
    }
    peaks[p.type] = Math.max(peaks[p.type] || 0, kb * 1024);
  }
  await session.detach();
  return peaks;
}

async function firstFrame(url) {
  const b = await browser();
  try {
    const page = await b.newPage();
    await page.evaluateOnNewDocument(() => {
      window.addEventListener('longshot-first-frame', (e) => { window.__firstFrame = e.detail.ms; });
    });
    await page.goto(url);
    await page.waitForFunction(() => window.__firstFrame, { timeout: 120000 });
    return await page.evaluate(() => window.__firstFrame);
  } finally {
    await b.close();
  }
}

// `stats`: the game's own frame figures (each frame waits for its drawing to finish); without them
// only the page's frame intervals are read, the game running as a player's does.
async function questInBrowser(url, stats = true) {
  const b = await browser();
  try {
    const page = await b.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await page.evaluateOnNewDocument((script, seconds, stats) => {
      window.Module = {
        arguments: ['--scene', 'MainScene', '--script', '/tmp/quest1.txt', ...(stats ? ['--frame-stats'] : []), '--seconds', String(seconds)],
        preRun: [() => window.FS.writeFile('/tmp/quest1.txt', script)],
      };
      window.addEventListener('longshot-exit', (e) => { window.__exit = e.detail.code; });
      // The page's own frame intervals: everything a player waits for, the browser's compositing included.
      window.__frames = [];
      const tick = (t) => { if (window.__exit === undefined) { window.__frames.push(t); requestAnimationFrame(tick); } };
      window.addEventListener('longshot-first-frame', () => requestAnimationFrame(tick));
    }, QUEST_SCRIPT, opts.seconds, stats);
    await page.goto(url);
    await page.waitForFunction(() => window.__exit !== undefined, { timeout: (opts.seconds + 120) * 1000 });
    const times = await page.evaluate(() => window.__frames);
    const gaps = times.slice(1).map((t, i) => t - times[i]).slice(60);  // after the first second, as the game's own figures
    const pct = (v, p) => { const q = [...v].sort((a, b) => a - b); return q[Math.min(q.length - 1, Math.round(p * (q.length - 1)))]; };
    const memory = await page.evaluate(() => ({ wasm: window.HEAPU8 ? window.HEAPU8.length : wasmMemory.buffer.byteLength }));
    const metrics = await page.metrics();
    const peaks = await processPeaks(b);
    const perf = perfLine(lines.join('\n'));
    if (!perf && stats) throw new Error('no [perf] line from the page:\n' + lines.slice(-20).join('\n'));
    return { ...perf, gapMedian: pct(gaps, 0.5), gapP95: pct(gaps, 0.95), gaps: gaps.length, wasm: memory.wasm, jsHeap: metrics.JSHeapUsedSize, peaks, errors: lines.filter((l) => l.startsWith('[error]')) };
  } finally {
    await b.close();
  }
}

function questNative() {
  if (!existsSync(opts.native)) return null;
  const dir = mkdtempSync(join(tmpdir(), 'longshot-figures-native-'));
  try {
    writeFileSync(join(dir, 'quest1.txt'), QUEST_SCRIPT);
    const out = execFileSync(opts.native, ['--headless', '--frame-stats', '--scene', 'MainScene', '--data-dir', join(dir, 'data'),
                                           '--script', join(dir, 'quest1.txt'), '--seconds', String(opts.seconds)],
                             { encoding: 'utf8', maxBuffer: 64 << 20 });
    return perfLine(out);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// This build against another one (`--compare DIR`, a copy of an earlier build/web/app), quest 1 in
// each by turns, `--rounds` times, so both see the same load on the machine: the game's frame
// figures, then the page's shown frames with the game running as it does for a player.
async function compare(url) {
  const other = await serve(opts.compare);
  try {
    const runs = { this: [], other: [] };
    for (let r = 0; r < opts.rounds; r++) {
      for (const [who, u] of [['this', url], ['other', other.url]]) {
        const q = await questInBrowser(u);
        const plain = await questInBrowser(u, false);
        runs[who].push({ ...q, gapMedian: plain.gapMedian, gapP95: plain.gapP95 });
        console.log(`  round ${r + 1}, ${who === 'this' ? 'this build' : opts.compare}: frame median ${q.median} ms, p95 ${q.p95} ms; ` +
                    `shown frames (no frame figures) median ${plain.gapMedian.toFixed(1)} ms, p95 ${plain.gapP95.toFixed(1)} ms`);
      }
    }
    for (const who of ['this', 'other'])
      console.log(`${who === 'this' ? 'this build' : opts.compare}: median of the rounds' frame medians ` +
                  `${median(runs[who].map((q) => q.median))} ms, of their p95 ${median(runs[who].map((q) => q.p95))} ms; ` +
                  `shown frames ${median(runs[who].map((q) => q.gapMedian)).toFixed(1)} / ${median(runs[who].map((q) => q.gapP95)).toFixed(1)} ms`);
  } finally {
    other.stop();
  }
}

const mb = (n) => (n / 1048576).toFixed(1) + ' MiB';
const d = download();
console.log(`download: ${mb(d.gz)} compressed (${mb(d.raw)} raw); ` +
            Object.entries(d.parts).map(([k, v]) => `${k} ${mb(v)}`).join(', '));
const server = await serve();
try {
  const loads = [];
  for (let i = 0; i < opts.loads; i++) loads.push(await firstFrame(server.url));
  console.log(`navigation to the first menu frame: median ${median(loads).toFixed(0)} ms (${loads.map((v) => v.toFixed(0)).join(', ')})`);
  const web = await questInBrowser(server.url);
  const native = questNative();
  const line = (who, r) => `quest 1, ${who === 'native' ? '1280 x 720' : SIZE}, ${opts.seconds} s: ${who} median ${r.median} ms, p95 ${r.p95} ms ` +
                           `(without the drawing: median ${r.cpu} ms, p95 ${r.cpuP95} ms; ${r.frames} frames)`;
  console.log(line('browser', web));
  console.log(`quest 1 in the browser, from one shown frame to the next: median ${web.gapMedian.toFixed(2)} ms, ` +
              `p95 ${web.gapP95.toFixed(2)} ms (${web.gaps} frames)`);
  if (native) {
    console.log(line('native', native));
    console.log(`browser / native: median ${(web.median / native.median).toFixed(2)}x, p95 ${(web.p95 / native.p95).toFixed(2)}x; ` +
                `without the drawing: median ${(web.cpu / native.cpu).toFixed(2)}x`);
  } else {
    console.log(`no native build at ${opts.native}: no side-by-side figure`);
  }
  console.log(`page memory at the end (peak): game ${mb(web.wasm)}, JavaScript heap ${mb(web.jsHeap)}`);
  const kinds = Object.entries(web.peaks).map(([k, v]) => `${k} ${mb(v)}`).join(', ');
  console.log(`peak resident memory of Chromium's processes (VmHWM) after the quest: ${kinds || 'not readable here'}`);
  if (web.errors.length) console.log('errors in the page:\n' + web.errors.join('\n'));
  if (opts.compare) await compare(server.url);
} finally {
  server.stop();
}
