// The page around the game: loading bar, error display, one game per browser, touch-first set-up
// (fullscreen, landscape, no browser scrolling or zooming), the back gesture as the game's back key,
// and the service worker that lets an installed game start offline.
//
// What it offers the game's script and tests, on `window.LongshotPage`:
//   state      'starting' | 'loading' | 'running' | 'refused' | 'failed' | 'closed' (left by the menu)
//   scene      name of the last scene the game reported loading ("[scene] <name>" lines)
//   lines      the game's recent output lines (the last 500)
//   back()     what the browser's back gesture does: the game's back key (counted in `backs`)
//   error      the message shown when the game stopped
//   gameState() what is on screen as the game reports it (app/PageState.h), null before it runs
//   saved      whether the last write of the progress to storage worked (undefined before one);
//              `saves` counts the writes that worked
'use strict';
(function () {
    const $ = (id) => document.getElementById(id);
    const canvas = $('canvas');
    const params = new URLSearchParams(location.search);
    const touchScreen = matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;

    const page = (window.LongshotPage = {
        state: 'starting',
        scene: null,
        lines: [],
        error: null,
        touchScreen,
        back: sendBack,
    });

    // ---------------------------------------------------------------- errors
    // `title` marks a normal end (left from the menu); `mayGoOn` an error the game may survive (a
    // script error in an event handler), which the player may dismiss.
    function showError(message, title, mayGoOn) {
        if (page.state === 'failed' || page.state === 'refused' || page.state === 'closed') return;
        $('error-dismiss').hidden = !(mayGoOn && page.state === 'running');
        page.resumeState = page.state;
        page.state = title ? 'closed' : 'failed';
        page.error = String(message);
        $('error-title').textContent = title || 'Longshot stopped';
        $('error-text').textContent = page.error;
        $('error').hidden = false;
        $('loading').hidden = true;
        if (title) console.log('[page] ' + page.error);
        else console.error('[page] ' + page.error);
    }
    $('error-reload').addEventListener('click', () => location.reload());
    $('refused-reload').addEventListener('click', () => location.reload());
    $('error-dismiss').addEventListener('click', () => {
        $('error').hidden = true;
        page.state = page.resumeState;
        canvas.focus({ preventScroll: true });
    });
    window.addEventListener('error', (e) => {
        // Script errors only (a failed image or stylesheet does not reach here).
        if (e.error || e.message) showError(e.message || String(e.error), null, true);
    });
    window.addEventListener('unhandledrejection', (e) => {
        const r = e.reason;
        showError(r && r.message ? r.message : String(r), null, true);
    });
    canvas.addEventListener('webglcontextlost', (e) => {
        e.preventDefault();
        showError('The graphics device was lost. Reload the page to go on playing; your progress up to the last moment is kept.');
    });

    // ---------------------------------------------------------------- loading progress
    // The game's code arrives by fetch (counted here as it streams in) and its data package reports
    // its own progress through setStatus; the bar shows both together.
    const downloads = new Map();  // url -> {loaded, total}
    function showProgress() {
        let loaded = 0, total = 0;
        for (const d of downloads.values()) {
            loaded += d.loaded;
            total += Math.max(d.total, d.loaded);
        }
        const pct = total > 0 ? Math.min(100, Math.round((loaded / total) * 100)) : 0;
        $('bar-fill').style.width = pct + '%';
        document.querySelector('#loading .bar').setAttribute('aria-valuenow', String(pct));
        if (total > 0) $('loading-text').textContent = 'Loading… ' + (loaded / 1048576).toFixed(1) + ' / ' + (total / 1048576).toFixed(1) + ' MB';
    }
    const realFetch = window.fetch.bind(window);
    window.fetch = async function (input, init) {
        const response = await realFetch(input, init);
        const url = typeof input === 'string' ? input : input && input.url;
        const total = Number(response.headers.get('Content-Length')) || 0;
        if (page.state !== 'loading' || !response.ok || !response.body || !url || total <= 0) return response;
        // A compressed transfer counts decoded bytes against an encoded length: show what is known.
        const entry = { loaded: 0, total };
        downloads.set(url, entry);
        const reader = response.body.getReader();
        const counted = new ReadableStream({
            async pull(controller) {
                const { done, value } = await reader.read();
                if (done) {
                    entry.total = entry.loaded;
                    showProgress();
                    controller.close();
                    return;
                }
                entry.loaded += value.byteLength;
                showProgress();
                controller.enqueue(value);
            },
            cancel(reason) { return reader.cancel(reason); },
        });
        return new Response(counted, { status: response.status, statusText: response.statusText, headers: response.headers });
    };

    function setStatus(text) {
        const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
        if (m) {
            downloads.set('data', { loaded: Number(m[1]), total: Number(m[2]) });
            showProgress();
        } else if (text) {
            $('loading-text').textContent = text.replace(/\.\.\.$/, '…');
        }
    }

    window.addEventListener('longshot-progress', (e) => {
        const d = e.detail || {};
        if (Number(d.total) > 0) {
            downloads.set('data', { loaded: Number(d.done) || 0, total: Number(d.total) });
            showProgress();
        }
    });
    window.addEventListener('longshot-first-frame', () => gameShown());
    window.addEventListener('longshot-exit', (e) => {
        const code = e.detail && e.detail.code;
        // Leaving the game from its menus ends it as it would end an app; anything else is a fault.
        if (code === 0) showError('Longshot has closed. Reload the page to play again; your progress is kept.', 'Longshot closed');
        else showError('The game stopped' + (code !== undefined ? ' (exit code ' + code + ')' : '') + '. Reload the page to play again; your progress is kept.');
    });
    window.addEventListener('longshot-saved', (e) => {
        page.saved = !!(e.detail && e.detail.ok);
        if (page.saved) page.saves = (page.saves || 0) + 1;
        if (!page.saved) console.warn('[page] the progress could not be written to the browser\'s storage; trying again');
    });

    function gameShown() {
        if (page.state !== 'loading') return;
        page.state = 'running';
        $('loading').classList.add('done');
        setTimeout(() => { $('loading').hidden = true; }, 400);
        armBack();
    }

    // ---------------------------------------------------------------- the game's output
    let stateLine = null;
    function onGameLine(line) {
        line = String(line);
        // The answer to gameState(): read, not shown.
        if (line.startsWith('[page-state] ')) {
            stateLine = line.slice(13);
            return;
        }
        page.lines.push(line);
        if (page.lines.length > 500) page.lines.splice(0, page.lines.length - 500);
        const scene = /^\[scene\] (.+)$/.exec(line);
        if (scene) {
            page.scene = scene[1];
            // A build that sends no first-frame event: the scene is on screen two frames later.
            requestAnimationFrame(() => requestAnimationFrame(gameShown));
        }
        if (line.startsWith('[error]')) console.error(line);
        else if (line.startsWith('[warning]')) console.warn(line);
        else console.log(line);
    }

    // What is on screen, as the game reports it (buttons and texts with their rectangles in
    // drawable pixels from the bottom-left, the touch controls, the view, the saved state).
    page.gameState = function () {
        const M = window.Module;
        if (page.state !== 'running' || !M || typeof M._longshot_page_state !== 'function') return null;
        stateLine = null;
        M._longshot_page_state();
        try {
            return stateLine ? JSON.parse(stateLine) : null;
        } catch (e) {
            return null;
        }
    };

    // ---------------------------------------------------------------- one game per browser
    // Two tabs would each hold the saved progress and the later would overwrite the earlier's. The
    // first tab holds a lock for as long as it lives; a later one is refused and never starts.
    function claimWithLocks() {
        return new Promise((resolve, reject) => {
            navigator.locks.request('longshot-game', { ifAvailable: true }, (lock) => {
                resolve(lock !== null);
                // Held until this tab closes.
                return lock ? new Promise(() => {}) : undefined;
            }).catch(reject);
        });
    }
    function claimWithChannel() {
        if (typeof BroadcastChannel !== 'function') return Promise.resolve(true);
        const channel = new BroadcastChannel('longshot-game');
        const me = Date.now().toString(36) + '-' + Math.random().toString(36).slice(2);
        let owner = false, waiting = true, refused = false;
        channel.onmessage = (e) => {
            const m = e.data || {};
            if (m.type === 'ask' && m.id !== me) {
                if (owner) channel.postMessage({ type: 'taken', to: m.id });
                // Two tabs asking at once: the one with the smaller id plays.
                else if (waiting && m.id < me) refused = true;
            } else if (m.type === 'taken' && m.to === me) {
                refused = true;
            }
        };
        channel.postMessage({ type: 'ask', id: me });
        return new Promise((resolve) => setTimeout(() => {
            waiting = false;
            if (refused) {
                channel.close();
                resolve(false);
            } else {
                owner = true;
                resolve(true);
            }
        }, 400));
    }
    async function claimTab() {
        if (navigator.locks && typeof navigator.locks.request === 'function') {
            try {
                return await claimWithLocks();
            } catch (e) {
                // Locks can be refused outright (a sandboxed frame, a private mode): ask the other tabs.
            }
        }
        return claimWithChannel();
    }

    // ---------------------------------------------------------------- touch first
    // The browser's own gestures are the game's on this page: no scrolling, pull-to-refresh,
    // double-tap or pinch zoom, long-press menu.
    const stop = (e) => { if (e.cancelable) e.preventDefault(); };
    document.addEventListener('touchmove', stop, { passive: false });
    document.addEventListener('gesturestart', stop, { passive: false });
    document.addEventListener('dblclick', stop, { passive: false });
    document.addEventListener('contextmenu', stop);
    document.addEventListener('wheel', (e) => { if (e.ctrlKey) stop(e); }, { passive: false });

    // The first tap on a phone asks for the whole screen in landscape. Orientation lock is only
    // allowed in fullscreen (or an installed app); where it is refused, the portrait overlay asks
    // the player to turn the phone instead.
    let askedFullscreen = false;
    function lockLandscape() {
        const o = screen.orientation;
        if (o && typeof o.lock === 'function') o.lock('landscape').catch(() => {});
    }
    function askFullscreen() {
        if (askedFullscreen || !touchScreen || page.state === 'refused') return;
        askedFullscreen = true;
        const el = document.documentElement;
        const installed = matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
        const already = document.fullscreenElement || document.webkitFullscreenElement;
        const request = el.requestFullscreen || el.webkitRequestFullscreen;
        if (installed || already || !request) {
            lockLandscape();
            return;
        }
        try {
            Promise.resolve(request.call(el, { navigationUI: 'hide' })).then(lockLandscape, lockLandscape);
        } catch (e) {
            lockLandscape();
        }
    }
    // Turned upright in the middle of a quest: the game behind the overlay pauses, as its back key
    // does, so the player comes back to the pause menu rather than to a lost fight.
    const portrait = matchMedia('(orientation: portrait) and (pointer: coarse)');
    const onTurn = () => {
        if (!portrait.matches || page.state !== 'running') return;
        const s = page.gameState();
        const move = s && s.zones.find((z) => z.name === 'Move');
        if (s && s.scene === 'MainScene' && !s.paused && !s.modal && move && move.visible && move.enabled) sendBack();
    };
    if (portrait.addEventListener) portrait.addEventListener('change', onTurn);

    // touchend and pointerup are the moments a tap may ask for fullscreen.
    document.addEventListener('touchend', askFullscreen, { passive: true, capture: true });
    document.addEventListener('pointerup', (e) => { if (e.pointerType !== 'mouse') askFullscreen(); }, { capture: true });

    // ---------------------------------------------------------------- back gesture = back key
    // An entry of our own sits on top of the page's history entry; the back gesture pops it, the
    // game gets its back key and the entry is put back.
    function armBack() {
        if (page.state !== 'running') return;
        if (!(history.state && history.state.longshot)) history.pushState({ longshot: true }, '', location.href);
    }
    window.addEventListener('popstate', (e) => {
        if (page.state !== 'running' || (e.state && e.state.longshot)) return;
        sendBack();
        armBack();
    });
    function sendBack() {
        if (page.state !== 'running') return false;
        page.backs = (page.backs || 0) + 1;
        const game = window.Module && window.Module.longshot;
        if (game && typeof game.back === 'function') {
            game.back();
            return true;
        }
        // A build without the hook still reads Escape as back; the key goes where keys go.
        for (const type of ['keydown', 'keyup'])
            canvas.dispatchEvent(new KeyboardEvent(type, { key: 'Escape', code: 'Escape', keyCode: 27, which: 27, bubbles: true, cancelable: true }));
        return true;
    }

    // ---------------------------------------------------------------- mouse look on a desktop
    // The game asks for a captured mouse while a mission is played with a mouse (never after a
    // touch); browsers grant pointer lock only inside a click, so a click on the canvas while the
    // game wants it completes the request.
    canvas.addEventListener('mousedown', () => canvas.focus({ preventScroll: true }));

    // ---------------------------------------------------------------- installed, offline
    function registerWorker() {
        if (!('serviceWorker' in navigator) || params.has('nosw')) return;
        if (!window.isSecureContext) return;
        navigator.serviceWorker.register('sw.js').catch((e) => console.warn('[page] offline play is not available: ' + e.message));
    }

    // ---------------------------------------------------------------- start
    function webgl2() {
        try {
            return !!document.createElement('canvas').getContext('webgl2');
        } catch (e) {
            return false;
        }
    }

    function startGame() {
        page.state = 'loading';
        const M = (window.Module = window.Module || {});
        Object.assign(M, {
            canvas,
            print: onGameLine,
            printErr: (line) => console.warn(String(line)),
            setStatus,
            monitorRunDependencies: (left) => { if (left === 0) $('loading-text').textContent = 'Starting…'; },
            onAbort: (what) => showError('The game stopped: ' + (what && what.message ? what.message : String(what))),
        });
        // The tab is ours: the game may open its save.
        M.startGate = Promise.resolve();
        const template = $('game-script');
        for (const old of template.content.querySelectorAll('script')) {
            const s = document.createElement('script');
            for (const a of old.attributes) s.setAttribute(a.name, a.value);
            s.async = false;
            if (old.src) {
                s.onerror = () => showError('The game could not be downloaded. Check the connection and reload the page.');
            } else {
                s.text = old.text;
            }
            document.body.appendChild(s);
        }
    }

    async function main() {
        registerWorker();
        if (!webgl2()) {
            showError('This browser cannot show the game: it needs WebGL 2. Try a current Chrome, Firefox or Safari.');
            return;
        }
        // Threads share memory only in a cross-origin isolated page: a secure address (https:// or
        // localhost) whose server sends the isolation headers.
        const needsThreads = !!document.querySelector('meta[name="longshot-needs"][content~="threads"]');
        if (needsThreads && !window.crossOriginIsolated) {
            showError(window.isSecureContext
                ? 'This server does not send the headers the game needs (Cross-Origin-Opener-Policy: same-origin and Cross-Origin-Embedder-Policy: require-corp).'
                : 'The game needs a secure address: open it over https://, or as http://localhost (for a phone on a cable: adb reverse tcp:8080 tcp:8080).');
            return;
        }
        const mine = await claimTab();
        if (!mine) {
            page.state = 'refused';
            $('loading').hidden = true;
            $('refused').hidden = false;
            console.log('[page] refused: the game is already open in another tab');
            return;
        }
        startGame();
    }
    main();
})();
