// Shared by the browser tests: the built page served locally, headless Chromium held as a phone in
// landscape, the page's console watched for the game's errors, and touch helpers that find what to
// touch from what the game reports (LongshotPage.gameState()), never from fixed pixels.
import { existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from '../../web/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const root = resolve(here, '..', '..');
// Each run's pictures go under build/ so a test run leaves the tree clean; LONGSHOT_WEB_SHOTS=docs/screenshots
// refreshes the documentation's pictures.
export const shots = resolve(root, process.env.LONGSHOT_WEB_SHOTS || join('build', 'web-shots'));
mkdirSync(shots, { recursive: true });

// A phone held sideways: 915 x 412 CSS pixels at 2.6 device pixels each, touch only.
export const PHONE = { width: 915, height: 412, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true, isLandscape: true };
const PHONE_AGENT = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36';

export function buildDir() {
    const dir = resolve(process.env.LONGSHOT_WEB_BUILD || join(root, 'build', 'web', 'app'));
    if (!existsSync(join(dir, 'index.html'))) throw new Error(`no browser build in ${dir} (run tools/web.sh --build-only)`);
    return dir;
}

// Users' browsers live in different places: a setting first, then the usual names on PATH.
export function findChromium() {
    const set = process.env.LONGSHOT_CHROMIUM || process.env.CHROMIUM;
    if (set) {
        if (!existsSync(set)) throw new Error(`LONGSHOT_CHROMIUM=${set} does not exist`);
        return set;
    }
    for (const dir of (process.env.PATH || '').split(delimiter))
        for (const name of ['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable']) {
            const p = join(dir, name);
            if (dir && existsSync(p)) return p;
        }
    throw new Error('no chromium found on PATH (install Debian\'s chromium, or set LONGSHOT_CHROMIUM)');
}

export async function launch() {
    const profile = mkdtempSync(join(tmpdir(), 'longshot-chromium-'));
    const args = [
        '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
        '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
        '--disable-sync', '--autoplay-policy=no-user-gesture-required',
    ];
    // Chromium will not start as root without it; as anyone else its sandbox stays on.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    const browser = await puppeteer.launch({
        executablePath: findChromium(),
        headless: true,
        args,
        userDataDir: profile,
        defaultViewport: null,
        protocolTimeout: 600000,
    });
    const close = browser.close.bind(browser);
    browser.close = async () => {
        await close().catch(() => {});
        rmSync(profile, { recursive: true, force: true });
    };
    return browser;
}

export async function startServer(dir, options = {}) {
    return serve(dir, { port: 0, host: '127.0.0.1', quiet: true, ...options });
}

// A tab held as a phone, with its console kept. `errors` collects the game's "[error]" lines and
// the page's own failures; `pointerLockAsks()` counts the page's requests for pointer lock.
export async function phoneTab(browser, { touch = true } = {}) {
    const page = await browser.newPage();
    if (touch) {
        await page.emulate({ viewport: PHONE, userAgent: PHONE_AGENT });
    } else {
        // A desktop screen of two pixels a point: the mouse's clicks must land where the game
        // draws its buttons, and its look must turn as on any other screen.
        await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 2 });
    }
    // Every request for pointer lock is counted: a finger must never ask for it, a mouse must.
    await page.evaluateOnNewDocument(() => {
        window.longshotPointerLockAsks = 0;
        const ask = Element.prototype.requestPointerLock;
        Element.prototype.requestPointerLock = function (...args) {
            window.longshotPointerLockAsks++;
            return ask.apply(this, args);
        };
    });
    const pointerLockAsks = () => page.evaluate(() => window.longshotPointerLockAsks || 0);
    const log = [];
    const errors = [];
    page.on('console', (m) => {
        const text = m.text();
        log.push(text);
        if (text.includes('[error]') || (text.startsWith('[page] ') && m.type() === 'error')) errors.push(text);
    });
    page.on('pageerror', (e) => errors.push('page error: ' + (e && e.message ? e.message : String(e))));
    return { page, log, errors, pointerLockAsks };
}

export async function waitFor(what, fn, { timeout = 60000, every = 100 } = {}) {
    const end = Date.now() + timeout;
    let last;
    for (;;) {
        last = await fn();
        if (last) return last;
        if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
        await sleep(every);
    }
}

export const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

export function log(line) {
    console.log(`[${new Date().toISOString().slice(11, 19)}] ${line}`);
}

export function check(condition, message) {
    if (!condition) throw new Error('check failed: ' + message);
}

// ---------------------------------------------------------------------------------------- touch
// The game reports rectangles in drawable pixels from the bottom-left; the touch goes in CSS pixels
// from the top-left of the page. The canvas's own box makes the bridge.
export class Player {
    // `mouse`: taps are mouse clicks (a desktop browser).
    constructor(tab, { mouse = false } = {}) {
        this.tab = tab;
        this.page = tab.page;
        this.mouse = mouse;
        this.cdp = null;
        this.nextId = 1;
    }

    async state() {
        return this.page.evaluate(() => (window.LongshotPage ? window.LongshotPage.gameState() : null));
    }

    async canvasBox() {
        return this.page.evaluate(() => {
            const r = document.getElementById('canvas').getBoundingClientRect();
            return { left: r.left, top: r.top, width: r.width, height: r.height };
        });
    }

    // Centre of a game rectangle ([x, y, w, h]) as a page point, optionally at fractions fx, fy of it
    // (from its left and its top).
    toPage(state, rect, box, fx = 0.5, fy = 0.5) {
        const [sw, sh] = state.screen;
        const gx = rect[0] + rect[2] * fx;
        const gy = rect[1] + rect[3] * (1 - fy);
        return { x: box.left + (gx / sw) * box.width, y: box.top + (1 - gy / sh) * box.height };
    }

    // Chromium's touch events (as it sends them to the page): 'touchStart' and 'touchMove' list the
    // fingers down, a finger not yet down is put down and a listed one moves; 'touchEnd' lifts the
    // fingers it lists, and every finger when it lists none.
    async touch(type, points) {
        if (!this.cdp) this.cdp = await this.page.createCDPSession();
        await this.cdp.send('Input.dispatchTouchEvent', {
            type,
            touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 6, radiusY: 6, force: 1 })),
        });
    }

    // A finger down and up again, held long enough for the game to see it in a frame of its own.
    async tapAt(point, holdMs = 120) {
        if (this.mouse) {
            await this.page.mouse.move(point.x, point.y);
            await this.page.mouse.down();
            await sleep(holdMs);
            await this.page.mouse.up();
            return;
        }
        const id = this.nextId++;
        await this.touch('touchStart', [{ ...point, id }]);
        await sleep(holdMs);
        await this.touch('touchEnd', [{ ...point, id }]);
    }

    // A finger put down at `from`, moved to `to` in `steps`, held there `holdMs`, and lifted (or not).
    async drag(from, to, { steps = 8, stepMs = 40, holdMs = 0, lift = true, others = [] } = {}) {
        const id = this.nextId++;
        await this.touch('touchStart', [...others, { ...from, id }]);
        for (let i = 1; i <= steps; i++) {
            await sleep(stepMs);
            const p = { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps, id };
            await this.touch('touchMove', [...others, p]);
        }
        if (holdMs) await sleep(holdMs);
        if (lift) await this.touch('touchEnd', [{ ...to, id }]);
        return { ...to, id };
    }

    button(state, path) {
        return state && state.buttons.find((b) => b.path === path);
    }

    // Taps the button at `path` once it takes input; returns the state it was tapped in.
    async tapButton(path, { timeout = 60000 } = {}) {
        const state = await waitFor(`the button ${path}`, async () => {
            const s = await this.state();
            const b = this.button(s, path);
            return b && b.usable && b.rect[2] > 0 ? s : null;
        }, { timeout });
        const box = await this.canvasBox();
        await this.tapAt(this.toPage(state, this.button(state, path).rect, box));
        return state;
    }

    zone(state, name) {
        return state && state.zones.find((z) => z.name === name);
    }

    async screenshot(name) {
        mkdirSync(shots, { recursive: true });
        await this.page.screenshot({ path: join(shots, name) });
    }
}

// Popups in the way of a quest's start (tutorial pages, the mission information): their forward
// button, tapped until the quest is played with the touch controls showing.
const FORWARD = /(^|\/)(Next|Ok|OK|Continue|Play|Start|Yes)$/;
export async function throughPopups(player, shotName = null) {
    let shot = false;
    return waitFor('the quest to be played', async () => {
        const s = await player.state();
        if (!s) return null;
        const move = player.zone(s, 'Move');
        if (!s.modal && move && move.visible && move.enabled) return s;
        const forward = s.modal && s.buttons.find((b) => b.usable && b.path.startsWith(s.modal + '/') && FORWARD.test(b.path));
        if (forward) {
            if (shotName && !shot && s.modal.endsWith('InfoPopUp')) {
                await player.screenshot(shotName);
                shot = true;
            }
            log('tap ' + forward.path);
            await player.tapButton(forward.path);
            await sleep(400);
        }
        return null;
    }, { timeout: 120000, every: 300 });
}

