// Plays the browser build by touch, as a new player on a phone held sideways would: accepts the
// consent, claims the daily reward, PLAY, the shop, level selection (and the back gesture there),
// quest 0 (walks to the photo spot with the stick, turns with the look area, takes both photographs
// with the on-screen control), the success popup; then reloads the page and finds the coins and the
// unlocked quest still there; then buys the sniper rifle and, in quest 1, checks the scope's pinch
// zoom and the Breath button. Any "[error]" line of the game fails it. Screenshots of each step go
// to build/web-shots/web-*.png (LONGSHOT_WEB_SHOTS names another folder).
//
// Where to touch comes from what the game reports (LongshotPage.gameState(): the rectangles of its
// buttons and touch controls, the view, the open objectives), mapped onto the canvas's box.
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Player, buildDir, check, launch, log, phoneTab, sleep, startServer, throughPopups, waitFor } from './browser.mjs';

const flat = (v) => Math.hypot(v[0], v[2]);
const yawOf = (v) => (Math.atan2(v[0], v[2]) * 180) / Math.PI;
const deltaAngle = (a, b) => ((((b - a) % 360) + 540) % 360) - 180;

async function sceneIs(player, name, timeout = 120000) {
    return waitFor(`the scene ${name}`, async () => {
        const s = await player.state();
        return s && s.scene === name ? s : null;
    }, { timeout });
}

async function savedAfter(page, count) {
    return waitFor('the progress to be written to storage', () => page.evaluate((n) => (window.LongshotPage.saves || 0) > n, count), { timeout: 30000 });
}

// Turns the view by dragging a finger across the look area: (dx, dy) in CSS pixels.
async function look(player, s, dx, dy) {
    const box = await player.canvasBox();
    const area = player.zone(s, 'Look');
    check(area && area.visible && area.enabled, 'the look area is on screen');
    const at = player.toPage(s, area.rect, box, 0.5 - Math.sign(dx) * 0.3, 0.5 - Math.sign(dy) * 0.25);
    // Whole CSS pixels: the game is handed whole pixels of a finger's position, so a drag of n
    // pixels from a whole pixel moves it exactly n.
    const from = { x: Math.round(at.x), y: Math.round(at.y) };
    const room = { x: (area.rect[2] / s.screen[0]) * box.width * 0.55, y: (area.rect[3] / s.screen[1]) * box.height * 0.45 };
    const to = { x: from.x + Math.max(-room.x, Math.min(room.x, dx)), y: from.y + Math.max(-room.y, Math.min(room.y, dy)) };
    await player.drag(from, to, { steps: 6, stepMs: 50, holdMs: 80 });
}

// Both thumbs at once, as a phone is held: the stick and the look area each take their own finger.
async function twoThumbs(player, s) {
    const box = await player.canvasBox();
    const left = { ...player.toPage(s, player.zone(s, 'Move').rect, box), id: 901 };
    const right = { ...player.toPage(s, player.zone(s, 'Look').rect, box), id: 902 };
    await player.touch('touchStart', [left]);
    await player.touch('touchStart', [left, right]);
    const held = await waitFor('both thumbs to be held', async () => {
        const st = await player.state();
        return player.zone(st, 'Move').held && player.zone(st, 'Look').held ? st : null;
    }, { timeout: 10000 }).catch(() => null);
    await player.touch('touchEnd', []);
    check(held, 'the stick and the look area are held by two fingers at once');
    log('two thumbs: the stick and the look area together');
}

// Walks with the stick (held forward) until the camera view comes on at the photo spot, turning
// towards the spot with the look area whenever the path is off by more than a little.
async function walkToPhotoSpot(player) {
    const deadline = Date.now() + 120000;
    while (Date.now() < deadline) {
        let s = await player.state();
        if (player.button(s, 'HUDCanvas/SnapButton')?.usable) return s;
        const spot = s.spots.find((p) => p.active);
        check(spot && s.view, 'the photo spot and the view are reported');
        const to = [spot.position[0] - s.view.position[0], 0, spot.position[2] - s.view.position[2]];
        const off = deltaAngle(yawOf(s.view.forward), yawOf(to));
        if (Math.abs(off) > 12 && flat(to) > 1.5) {
            log(`turning ${off.toFixed(0)} degrees towards the photo spot`);
            // About 0.15 degrees a CSS pixel at the default sensitivity: most of the way.
            await look(player, s, Math.sign(off) * Math.min(150, Math.round(Math.abs(off) * 5)), 0);
            continue;
        }
        // The stick: a thumb down on its middle and pushed up past its edge, held while walking.
        const stick = player.zone(s, 'Move');
        check(stick && stick.visible && stick.enabled, 'the move stick is on screen');
        const box = await player.canvasBox();
        const centre = player.toPage(s, stick.rect, box);
        const start = s.view.position;
        const finger = await player.drag(centre, { x: centre.x, y: centre.y - 45 }, { steps: 4, stepMs: 40, lift: false });
        let moved = 0;
        const until = Date.now() + 4000;
        while (Date.now() < until) {
            await sleep(150);
            s = await player.state();
            moved = Math.hypot(s.view.position[0] - start[0], s.view.position[2] - start[2]);
            if (player.button(s, 'HUDCanvas/SnapButton')?.usable) break;
        }
        await player.touch('touchEnd', []);
        check(moved > 0.3, `the stick moves the player (moved ${moved.toFixed(2)} m; finger ${finger.id})`);
        log(`walked ${moved.toFixed(1)} m`);
    }
    throw new Error('the camera view never came on at the photo spot');
}

// Centres a target in the view with the look area, then taps the snap control; the photograph
// counts when the objective closes. Each drag is measured against the view once it has settled
// (a slow frame turns it late), and the next is steered by what the last one did: the drawable
// pixels the target moved for each CSS pixel of drag, per axis, learnt as it goes.
async function photograph(player, name) {
    const settled = async () => {
        let last = await player.state();
        for (let i = 0; i < 20; i++) {
            await sleep(100);
            const s = await player.state();
            const f = s.view.forward, g = last.view.forward;
            if (Math.abs(f[0] - g[0]) + Math.abs(f[1] - g[1]) + Math.abs(f[2] - g[2]) < 1e-4) return s;
            last = s;
        }
        return last;
    };
    const strip = (n) => (n || '').replace(/\s/g, '');
    // A cautious first guess of the response (more than the game's default look gives, so the first
    // step falls short), signed as a drag turns the view: right moves the target left, down moves
    // it up.
    const response = { x: -4, y: 4 };
    const learn = (axis, moved, dragged) => {
        if (Math.abs(dragged) < 2) return;  // a pixel or so of drag says little
        const r = moved / dragged;
        if (Math.sign(r) === Math.sign(response[axis]) && Math.abs(r) > 0.5 && Math.abs(r) < 60) response[axis] = r;
        else if (Math.sign(r) !== Math.sign(response[axis]) && Math.abs(r) > 0.5) response[axis] = -response[axis];
    };
    let last = null;
    for (let attempt = 0; attempt < 30; attempt++) {
        const s = await settled();
        const t = s.targets.find((x) => x.name === name);
        if (!t) return s;  // the objective is met
        check(t.screen && t.screen[2] > 0, `${name} is in front of the camera`);
        const dx = t.screen[0] - s.screen[0] / 2;
        const dy = t.screen[1] - s.screen[1] / 2;
        if (last) {
            learn('x', dx - last.dx, last.x);
            learn('y', dy - last.dy, last.y);
        }
        // The middle of the view on the person's body: the photograph counts.
        if (strip(s.view.centre) === name && s.view.centreTag === 'Flesh') {
            log(`photograph ${name} (${dx.toFixed(0)}, ${dy.toFixed(0)} px off the middle of the body)`);
            await player.tapButton('HUDCanvas/SnapButton');
            const counted = await waitFor(`the photograph of ${name} to count`, async () => {
                const after = await player.state();
                return after && !after.targets.some((x) => x.name === name) ? after : null;
            }, { timeout: 5000 }).catch(() => null);
            if (counted) return counted;
            const now = await player.state();
            log(`not counted: paused ${now.paused}, modal ${now.modal}, centre ${now.view.centre} (${now.view.centreTag}), snap ${JSON.stringify(player.button(now, 'HUDCanvas/SnapButton'))}; last lines: ${player.tab.log.slice(-4).join(' | ')}`);
        }
        // Most of the way there, in whole CSS pixels (the browser hands the game whole pixels of a
        // finger's move), and at least one while the middle is off the body.
        const steer = (off, r) => {
            const want = (-off / r) * 0.8;
            const whole = Math.round(want);
            if (whole !== 0) return Math.max(-150, Math.min(150, whole));
            return Math.abs(off) >= 2 ? -Math.sign(off) * Math.sign(r) : 0;
        };
        const x = steer(dx, response.x), y = steer(dy, response.y);
        log(`${name} is ${dx.toFixed(0)}, ${dy.toFixed(0)} px off the middle (centre on ${s.view.centre || 'nothing'}): drag ${x}, ${y}`);
        if (x === 0 && y === 0) {
            // On the middle of the body yet the ray finds something else: a pixel up, towards the chest.
            await look(player, s, 0, -1);
            last = null;
            continue;
        }
        await look(player, s, x, y);
        last = { dx, dy, x, y };
    }
    throw new Error(`could not photograph ${name}`);
}

// The mission's settings by touch: the settings button, then its full page, which shows the rows
// a finger uses (no key or pad bindings, no desktop window rows), each tappable; then back to play.
async function settingsByTouch(player) {
    await player.tapButton('HUDCanvas/HudPanel/SettingsButton');
    await waitFor('the settings popup', async () => player.button(await player.state(), 'PopupCanvas/SettingsPopUp/MoreSettings')?.usable);
    await player.tapButton('PopupCanvas/SettingsPopUp/MoreSettings');
    const page = 'PopupCanvas/OptionsPopUp/';
    const s = await waitFor('the settings page', async () => {
        const st = await player.state();
        return player.button(st, page + 'Close')?.usable ? st : null;
    }, { timeout: 10000 });
    const rows = s.buttons.filter((b) => b.path.startsWith(page));
    const hidden = rows.filter((b) => /\/(Bind|BindPad)[^/]*$|\/(DisplayMode|WindowSize|VSync|FrameCap|ResetControls)$/.test(b.path));
    check(hidden.length === 0, 'the settings page on a touch screen lists no key bindings or window rows: ' + hidden.map((b) => b.path).join(', '));
    check(rows.length >= 10 && rows.every((b) => b.usable), `the touch settings rows are all tappable (${rows.length})`);
    await player.screenshot('web-14-settings-touch.png');
    // A row answers a tap: captions on, then off again.
    const captions = () => rows.find((b) => b.path.endsWith('/Captions'));
    const before = captions().text;
    await player.tapButton(page + 'Captions');
    await waitFor('the captions row to change', async () => player.button(await player.state(), page + 'Captions')?.text !== before, { timeout: 5000 });
    await player.tapButton(page + 'Captions');
    await player.tapButton(page + 'Close');
    await waitFor('the settings page closed', async () => !player.button(await player.state(), page + 'Close'), { timeout: 5000 });
    await player.tapButton('PopupCanvas/SettingsPopUp/Ok');
    await waitFor('back to play', async () => {
        const st = await player.state();
        return st && !st.paused && !st.modal ? st : null;
    }, { timeout: 10000 });
    log(`settings by touch: ${rows.length} rows, no bindings`);
}

// The quest's 500 coins buy the sniper rifle; quest 1 with it: the scope comes up while a thumb
// holds AIM, a second finger spreading away from it zooms in (the pinch), and holding the Breath
// button (shown only while scoped) holds the breath.
async function scopeByTouch(player) {
    await player.page.goBack();  // level selection's back is the shop
    await sceneIs(player, 'InAppPurchase');
    // Back through the weapons (the shop opens on the chosen one) until the Dragunov is on show.
    let rifle = null;
    for (let i = 0; i < 8 && !rifle; i++) {
        const s = await player.state();
        if (s.texts.some((t) => t.text === 'Dragunov')) rifle = s;
        else {
            await player.tapButton('ShopCanvas/Previous');
            await sleep(400);
        }
    }
    check(rifle, 'the shop shows the Dragunov');
    if (player.button(rifle, 'ShopCanvas/BuyButton')?.usable) {
        await player.tapButton('ShopCanvas/BuyButton');
        // "Buy this weapon?": its BUY.
        const confirm = await waitFor('the purchase to be confirmed', async () => {
            const st = await player.state();
            return st.modal && st.buttons.find((b) => b.usable && b.path.startsWith(st.modal + '/') && b.text === 'BUY');
        }, { timeout: 10000 });
        await player.screenshot('web-12-buy-rifle.png');
        await player.tapButton(confirm.path);
        await waitFor('the rifle bought', async () => (await player.state()).prefs.Dragunov === 1);
        log('bought the sniper rifle');
    }
    await player.tapButton('ShopCanvas/PlayButton');
    await sceneIs(player, 'CrazyLevelScene');
    await player.tapButton('LevelCanvas/Levels/Level1');
    await sceneIs(player, 'MainScene', 180000);
    let s = await throughPopups(player);
    log('quest 1 with the rifle');
    await player.screenshot('web-15-quest-1-touch.png');
    await settingsByTouch(player);
    s = await player.state();

    const box = await player.canvasBox();
    const aim = { ...player.toPage(s, player.zone(s, 'AIM').rect, box), id: 801 };
    await player.touch('touchStart', [aim]);
    s = await waitFor('the scope up while AIM is held', async () => {
        const st = await player.state();
        return st.aim && st.aim.scoped ? st : null;
    }, { timeout: 15000 });
    const before = s.aim.magnification;
    // The pinch: a second finger put down beside the first and drawn away from it.
    const look = player.zone(s, 'Look');
    const from = { ...player.toPage(s, look.rect, box, 0.55, 0.5), id: 802 };
    await player.touch('touchStart', [aim, from]);
    let spread = from;
    for (let i = 1; i <= 10; i++) {
        await sleep(60);
        spread = { ...from, x: from.x - i * 22 };
        await player.touch('touchMove', [aim, spread]);
    }
    const zoomed = await waitFor('the pinch to zoom in', async () => {
        const st = await player.state();
        return st.aim && st.aim.magnification > before ? st : null;
    }, { timeout: 10000 }).catch(() => null);
    await player.touch('touchEnd', [spread]);  // the second finger up; the thumb stays on AIM
    check(zoomed, `the pinch zooms the scope in (from ${before}x)`);
    log(`pinch: the scope went from ${before}x to ${zoomed.aim.magnification}x`);
    // The Breath button, with AIM still held.
    s = await waitFor('the Breath button while scoped', async () => {
        const st = await player.state();
        const b = player.zone(st, 'Breath');
        return b && b.visible && b.enabled ? st : null;
    }, { timeout: 10000 });
    const breath = { ...player.toPage(s, player.zone(s, 'Breath').rect, box), id: 803 };
    await player.touch('touchStart', [aim, breath]);  // AIM is still down: only Breath is new
    const held = await waitFor('the breath held', async () => {
        const st = await player.state();
        return st.aim && st.aim.holdingBreath ? st : null;
    }, { timeout: 10000 }).catch(() => null);
    await player.screenshot('web-13-scope-breath.png');
    await player.touch('touchEnd', []);
    check(held, 'holding the Breath button holds the breath');
    log(`breath held: gauge ${held.aim.breathGauge.toFixed(2)}`);
}

async function main() {
    const dir = buildDir();
    const server = await startServer(dir);
    const browser = await launch();
    const tab = await phoneTab(browser);
    const { page } = tab;
    const player = new Player(tab);
    const started = Date.now();
    try {
        await page.goto(server.url, { waitUntil: 'load' });
        await waitFor('the game to run', () => page.evaluate(() => window.LongshotPage.state === 'running'), { timeout: 180000 });
        log(`the game runs ${((Date.now() - started) / 1000).toFixed(1)} s after opening the page`);

        // Consent.
        await sceneIs(player, 'MainMenu');
        await waitFor('the consent', async () => player.button(await player.state(), 'PrivacyCanvas/PrivacyPolicy/Accept')?.usable);
        await player.screenshot('web-01-consent.png');
        await player.tapButton('PrivacyCanvas/PrivacyPolicy/Accept');
        await waitFor('the consent to be kept', async () => (await player.state()).prefs.PrivacyPolicy === 1);
        log('consent accepted');

        // The daily reward.
        const day = await waitFor('the daily reward', async () => {
            const s = await player.state();
            return s.buttons.find((b) => b.usable && b.path.startsWith('MainCanvas/DailyReward/DayCoin/'));
        }, { timeout: 60000 });
        await player.screenshot('web-02-daily-reward.png');
        const coinsBefore = (await player.state()).prefs.TotalScore || 0;
        await player.tapButton(day.path);
        const rewarded = await waitFor('the reward to be paid', async () => {
            const s = await player.state();
            return (s.prefs.TotalScore || 0) > coinsBefore ? s : null;
        });
        log(`daily reward: ${coinsBefore} -> ${rewarded.prefs.TotalScore} coins`);
        await waitFor('the daily reward to close', async () => !(await player.state()).modal, { timeout: 10000 }).catch(() => null);
        await sleep(800);
        await player.screenshot('web-02-main-menu.png');

        // PLAY, the shop, level selection.
        await player.tapButton('MainCanvas/Play');
        await sceneIs(player, 'InAppPurchase');
        await sleep(800);
        await player.screenshot('web-03-shop.png');
        await player.tapButton('ShopCanvas/PlayButton');
        await sceneIs(player, 'CrazyLevelScene');
        await sleep(800);
        await player.screenshot('web-04-level-selection.png');

        // The back gesture is the game's back key: level selection goes back to the shop.
        await page.goBack();
        await sceneIs(player, 'InAppPurchase', 20000);
        check(page.url().startsWith(server.url), 'the back gesture stays on the page');
        log('back gesture: level selection -> shop');
        await player.tapButton('ShopCanvas/PlayButton');
        await sceneIs(player, 'CrazyLevelScene');

        // Quest 0 by touch.
        await player.tapButton('LevelCanvas/Levels/Level0');
        await sceneIs(player, 'MainScene', 180000);
        log('quest 0 loaded');
        await throughPopups(player, 'web-05-quest-info.png');
        let s = await player.state();
        await player.screenshot('web-06-touch-controls.png');
        const targets = s.targets.map((t) => t.name);
        check(targets.length === 2, 'quest 0 asks for two photographs: ' + targets.join(', '));
        await twoThumbs(player, s);
        s = await walkToPhotoSpot(player);
        log('at the photo spot: the camera view is on');
        await player.screenshot('web-07-photo-spot.png');
        for (const name of targets) await photograph(player, name);
        await player.screenshot('web-08-photographs-taken.png');
        // Walking, looking and the snap control by touch never asked for the mouse pointer.
        const asks = await tab.pointerLockAsks();
        check(asks === 0, `a touch player is never asked for pointer lock (asked ${asks} times)`);
        check(await page.evaluate(() => !document.pointerLockElement), 'no pointer lock on a touch screen');

        // The success popup.
        const success = await waitFor('the success popup', async () => {
            const st = await player.state();
            return st && st.buttons.find((b) => b.usable && /SuccessPopUp\/Next$/.test(b.path)) ? st : null;
        }, { timeout: 30000 });
        await sleep(500);
        await player.screenshot('web-09-success.png');
        const saves = await page.evaluate(() => window.LongshotPage.saves || 0);
        await player.tapButton(success.buttons.find((b) => /SuccessPopUp\/Next$/.test(b.path)).path);
        const after = await sceneIs(player, 'CrazyLevelScene');
        check((after.prefs.Quest || 0) >= 1, 'quest 1 is open: Quest = ' + after.prefs.Quest);
        check((after.prefs.TotalScore || 0) >= rewarded.prefs.TotalScore + 500, 'the quest paid: ' + after.prefs.TotalScore);
        await sleep(800);
        await player.screenshot('web-10-quest-1-open.png');
        await savedAfter(page, saves);
        log(`won: ${after.prefs.TotalScore} coins, Quest ${after.prefs.Quest}`);

        // A reload keeps it all.
        await page.reload({ waitUntil: 'load' });
        await waitFor('the game to run again', () => page.evaluate(() => window.LongshotPage.state === 'running'), { timeout: 180000 });
        const back = await sceneIs(player, 'MainMenu');
        check(back.prefs.TotalScore === after.prefs.TotalScore, `the coins are kept: ${back.prefs.TotalScore} (were ${after.prefs.TotalScore})`);
        check(back.prefs.Quest === after.prefs.Quest, `the open quest is kept: ${back.prefs.Quest}`);
        await player.tapButton('MainCanvas/Play');
        await sceneIs(player, 'InAppPurchase');
        await player.tapButton('ShopCanvas/PlayButton');
        const levels = await sceneIs(player, 'CrazyLevelScene');
        const level1 = player.button(levels, 'LevelCanvas/Levels/Level1');
        check(level1 && level1.image !== 'lock', 'level selection shows quest 1 open after the reload');
        await sleep(800);
        await player.screenshot('web-11-after-reload.png');
        log('after the reload: coins and quest 1 kept');

        await scopeByTouch(player);

        check(tab.errors.length === 0, 'no errors in the console:\n' + tab.errors.join('\n'));
        log(`play: passed in ${((Date.now() - started) / 1000).toFixed(0)} s`);
    } catch (e) {
        const failed = join(tmpdir(), 'longshot-web-failed.png');
        await page.screenshot({ path: failed }).then(() => console.log('the screen at the failure: ' + failed), () => {});
        console.log('--- the game\'s last lines ---\n' + tab.log.slice(-40).join('\n'));
        throw e;
    } finally {
        await browser.close();
        await server.close();
    }
}

main().catch((e) => {
    console.error('FAIL play: ' + (e && e.stack ? e.stack : e));
    process.exit(1);
});
