// The page around the game, in headless Chromium held as a phone: one game per browser (with the
// lock and with the fallback handshake), the back gesture reaching the game, the installable
// manifest, and the offline start once the service worker has the build.
import { join } from 'node:path';
import { PHONE, Player, buildDir, check, launch, phoneTab, shots, sleep, startServer, throughPopups, waitFor } from './browser.mjs';

const running = (page) => page.evaluate(() => window.LongshotPage && window.LongshotPage.state);

// Opens the game in `tab` and waits for it to run or be refused. `alone`: no other tab of the game
// is meant to be open, but one closed just before may not have let go of its lock yet.
async function opened(tab, url, { alone = true } = {}) {
    // A tab in the background gets no animation frames, so the game would not start in it.
    await tab.page.bringToFront();
    for (let attempt = 0; ; attempt++) {
        await tab.page.goto(url, { waitUntil: 'load' });
        const s = await waitFor('the page to settle', async () => {
            const st = await running(tab.page);
            return st === 'running' || st === 'refused' || st === 'failed' ? st : null;
        }, { timeout: 180000 });
        if (s !== 'refused' || !alone || attempt >= 5) return s;
        await sleep(1000);
    }
}

// Where the page has no Web Locks, the tabs ask each other over a broadcast channel instead.
async function withoutLocks(tab) {
    await tab.page.evaluateOnNewDocument(() => {
        Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined, configurable: true });
    });
}

async function secondTabIsRefused(tabFor, url, { locks }) {
    const first = await tabFor();
    const second = await tabFor();
    if (!locks) {
        await withoutLocks(first);
        await withoutLocks(second);
    }
    const what = locks ? 'with Web Locks' : 'with the broadcast handshake';
    check((await opened(first, url)) === 'running', `the first tab runs the game (${what})`);
    const requests = [];
    second.page.on('request', (r) => requests.push(r.url()));
    check((await opened(second, url, { alone: false })) === 'refused', `a second tab is refused (${what})`);
    await sleep(500);
    check(!requests.some((u) => /\.(wasm|data)$|longshot\.js$/.test(u)), `the refused tab never loads the game (${what}): ${requests.join(' ')}`);
    check(await second.page.evaluate(() => !document.getElementById('refused').hidden && document.getElementById('refused').innerText.includes('already open')),
        `the refused tab says why (${what})`);
    // Once the first tab is gone, the second one plays after a reload.
    await first.page.close();
    await sleep(300);
    check((await opened(second, url)) === 'running', `the tab plays once the other one closed (${what})`);
    await second.page.close();
    for (const t of [first, second]) check(t.errors.length === 0, 'no errors: ' + t.errors.join('\n'));
}

async function main() {
    const dir = buildDir();
    const server = await startServer(dir);
    const browser = await launch();
    const failures = [];
    const open = [];
    const tabFor = async (options) => {
        const tab = await phoneTab(browser, options);
        open.push(tab);
        return tab;
    };
    const step = async (name, fn) => {
        try {
            await fn();
            console.log('ok   ' + name);
        } catch (e) {
            failures.push(name);
            console.log('FAIL ' + name + ': ' + (e && e.stack ? e.stack : e));
        }
        // A tab left open by a failed step would hold the game's lock for the next ones.
        for (const t of open.splice(0)) if (!t.page.isClosed()) await t.page.close().catch(() => {});
    };
    try {
        await step('a second tab is refused (Web Locks)', () => secondTabIsRefused(tabFor, server.url, { locks: true }));
        await step('a second tab is refused (broadcast handshake)', () => secondTabIsRefused(tabFor, server.url, { locks: false }));

        await step('the manifest makes the game installable in landscape, fullscreen', async () => {
            const res = await fetch(server.url + 'manifest.webmanifest');
            check(res.ok && /manifest\+json/.test(res.headers.get('content-type')), 'the manifest is served as a manifest');
            const m = await res.json();
            check(m.name === 'Longshot' && m.short_name && m.display === 'fullscreen' && m.orientation === 'landscape', 'name, display, orientation');
            for (const size of ['192x192', '512x512']) {
                const icon = m.icons.find((i) => i.sizes === size);
                check(icon, 'an icon of ' + size);
                const png = Buffer.from(await (await fetch(new URL(icon.src, server.url))).arrayBuffer());
                const w = png.readUInt32BE(16), h = png.readUInt32BE(20);
                check(png.toString('latin1', 1, 4) === 'PNG' && `${w}x${h}` === size, `the ${size} icon is a PNG of that size`);
            }
        });

        await step('without the isolation headers the page says what the game needs', async () => {
            const bare = await startServer(dir, { isolate: false });
            try {
                const tab = await tabFor();
                const st = await opened(tab, bare.url);
                const text = await tab.page.evaluate(() => document.getElementById('error').hidden ? '' : document.getElementById('error-text').innerText);
                check(st === 'failed' && /headers the game needs/.test(text), `a clear message: ${st} "${text}"`);
            } finally {
                await bare.close();
            }
        });

        await step('the first tap asks for the whole screen; held upright, the phone is asked to turn', async () => {
            const tab = await tabFor();
            check((await opened(tab, server.url)) === 'running', 'the game runs');
            const turn = () => tab.page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
            check((await turn()) === 'none', 'no overlay in landscape');
            check(!(await tab.page.evaluate(() => !!document.fullscreenElement)), 'not fullscreen before a tap');
            // A tap on the top edge, clear of the game's buttons.
            await new Player(tab).tapAt({ x: PHONE.width / 2, y: 4 });
            await waitFor('fullscreen after the first tap', () => tab.page.evaluate(() => !!document.fullscreenElement), { timeout: 5000 });
            await tab.page.setViewport({ ...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: false });
            await waitFor('the turn overlay in portrait', async () => (await turn()) === 'flex', { timeout: 5000 });
            await tab.page.screenshot({ path: join(shots, 'web-turn-your-phone.png') });
            check(tab.errors.length === 0, 'no errors: ' + tab.errors.join('\n'));
        });

        await step('the back gesture is the game\'s back key and the page stays', async () => {
            const tab = await tabFor();
            check((await opened(tab, server.url)) === 'running', 'the game runs');
            const backs = () => tab.page.evaluate(() => window.LongshotPage.backs || 0);
            const before = await backs();
            await tab.page.goBack();
            await waitFor('the back key to reach the game', async () => (await backs()) > before, { timeout: 5000 });
            // The page's own entry is back on top for the next one. (What the game does with the key
            // is its own: on the consent screen it leaves the game, as a phone's back button does.)
            check(new URL(tab.page.url()).href.startsWith(server.url), 'the page is still the game after a back: ' + tab.page.url());
            check(await tab.page.evaluate(() => !!(history.state && history.state.longshot)), 'the next back is caught too');
            check(tab.errors.length === 0, 'no errors: ' + tab.errors.join('\n'));
            await tab.page.close();
        });

        await step('a desktop browser plays with the mouse: pointer lock for looking', async () => {
            const tab = await tabFor({ touch: false });
            const st = await opened(tab, server.url + '?scene=MainScene');
            check(st === 'running', 'the game runs on a desktop: ' + st + ' ' + tab.errors.join(' '));
            const player = new Player(tab, { mouse: true });
            let s = await waitFor('the quest', async () => {
                const st = await player.state();
                return st && st.scene === 'MainScene' ? st : null;
            }, { timeout: 180000 });
            s = await throughPopups(player);
            const box = await player.canvasBox();
            await tab.page.mouse.click(box.left + box.width / 2, box.top + box.height / 2);
            await waitFor('pointer lock on the canvas', () => tab.page.evaluate(() => document.pointerLockElement === document.getElementById('canvas')), { timeout: 10000 });
            check((await tab.pointerLockAsks()) > 0, 'the game asked for pointer lock for the mouse');
            const yaw = (v) => (Math.atan2(v[0], v[2]) * 180) / Math.PI;
            const before = yaw(s.view.forward);
            for (let i = 0; i < 10; i++) {
                await tab.page.mouse.move(box.left + box.width / 2 + 20 * (i + 1), box.top + box.height / 2);
                await sleep(50);
            }
            const turned = await waitFor('the view to turn with the mouse', async () => {
                const st = await player.state();
                const d = Math.abs(((yaw(st.view.forward) - before + 540) % 360) - 180);
                return d > 2 ? d : null;
            }, { timeout: 10000 });
            console.log(`     the mouse turned the view ${turned.toFixed(0)} degrees`);
            check(tab.errors.length === 0, 'no errors: ' + tab.errors.join('\n'));
            await tab.page.close();
        });

        await step('the installed game starts offline', async () => {
            const tab = await tabFor();
            check((await opened(tab, server.url)) === 'running', 'the game runs online');
            await waitFor('the service worker to take over', () => tab.page.evaluate(async () => {
                const r = await navigator.serviceWorker.getRegistration();
                return !!(r && r.active && r.active.state === 'activated');
            }), { timeout: 120000 });
            const cached = await tab.page.evaluate(async () => {
                const names = (await caches.keys()).filter((n) => n.startsWith('longshot-'));
                if (names.length !== 1) return 'caches: ' + names.join(',');
                const keys = await (await caches.open(names[0])).keys();
                return keys.length;
            });
            check(typeof cached === 'number' && cached > 3, 'one cache of this build, with its files: ' + cached);
            await server.close();
            await tab.page.setOfflineMode(true);
            check((await opened(tab, server.url + '?from=homescreen')) === 'running', 'the game runs with the server gone and the network off');
            check(tab.errors.length === 0, 'no errors: ' + tab.errors.join('\n'));
            await tab.page.close();
        });
    } finally {
        await browser.close();
        await server.close().catch(() => {});
    }
    if (failures.length) {
        console.log(`${failures.length} failed: ${failures.join('; ')}`);
        process.exit(1);
    }
    console.log('page: all passed');
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
