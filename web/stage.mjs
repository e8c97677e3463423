#!/usr/bin/env node
// Finishes a browser build's output folder: copies the page's own files next to what the compiler
// wrote, and writes the service worker with this build's name and list of files.
//   node web/stage.mjs <output-folder> [--page <page.html>]
// The page is the folder's only .html file unless --page names it. The build's name is a hash of
// every file's name and bytes, so any change to the game or its page makes a new offline cache.
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join, relative, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));

function fail(message) {
    console.error('stage: ' + message);
    process.exit(1);
}

const args = process.argv.slice(2);
let out = null, page = null;
for (let i = 0; i < args.length; i++) {
    if (args[i] === '--page') page = args[++i];
    else if (!out) out = args[i];
    else fail('unexpected argument ' + args[i]);
}
if (!out) fail('usage: node web/stage.mjs <output-folder> [--page <page.html>]');
try {
    if (!statSync(out).isDirectory()) fail(out + ' is not a folder');
} catch (e) {
    fail(out + ' does not exist');
}

if (!page) {
    const pages = readdirSync(out).filter((f) => f.endsWith('.html'));
    if (pages.length !== 1) fail('give --page: the folder holds ' + (pages.length ? pages.join(', ') : 'no .html file'));
    page = pages[0];
}
if (!/^[A-Za-z0-9._-]+\.html$/.test(page)) fail('the page must be a plain file name ending in .html: ' + page);
const pageText = readFileSync(join(out, page), 'utf8');
if (!pageText.includes('src="page.js"')) fail(page + ' was not made from web/shell.html (pass it to the compiler as --shell-file)');

// A build with threads needs a cross-origin isolated page; the page says so plainly where it is not
// (a plain http:// address on the local network) instead of failing inside the game's start.
const threads = readdirSync(out).some((f) => f.endsWith('.worker.js'));
const mark = '<meta name="longshot-needs" content="threads">';
let staged = pageText.replace(/\n?<meta name="longshot-needs"[^>]*>/g, '');
if (threads) staged = staged.replace(/<meta charset="utf-8">/i, (m) => m + '\n' + mark);
if (staged !== pageText) writeFileSync(join(out, page), staged);

// The page's own files.
for (const f of ['page.js', 'page.css']) copyFileSync(join(here, f), join(out, f));
mkdirSync(join(out, 'icons'), { recursive: true });
for (const f of readdirSync(join(here, 'icons')).filter((f) => f.endsWith('.png')))
    copyFileSync(join(here, 'icons', f), join(out, 'icons', f));
const manifest = JSON.parse(readFileSync(join(here, 'manifest.webmanifest'), 'utf8'));
if (page !== 'index.html') manifest.start_url = './' + page;
writeFileSync(join(out, 'manifest.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');

// Every file but the worker itself, in a stable order, as paths relative to the page.
function walk(dir) {
    const found = [];
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
        const p = join(dir, entry.name);
        if (entry.isDirectory()) found.push(...walk(p));
        else if (entry.isFile()) found.push(relative(out, p).split(sep).join('/'));
    }
    return found;
}
const files = walk(out).filter((f) => f !== 'sw.js').sort();
const hash = createHash('sha256');
for (const f of files) {
    hash.update(f + '\0');
    hash.update(readFileSync(join(out, f)));
    hash.update('\0');
}
const build = hash.digest('hex').slice(0, 16);

const template = readFileSync(join(here, 'sw.js'), 'utf8');
for (const mark of ["'@BUILD@'", "'@PAGE@'", "['@FILES@']"])
    if (!template.includes(mark)) fail('web/sw.js lost its mark ' + mark);
const worker = template
    .replace("'@BUILD@'", JSON.stringify(build))
    .replace("'@PAGE@'", JSON.stringify(page))
    .replace("['@FILES@']", JSON.stringify(files));
writeFileSync(join(out, 'sw.js'), worker);
console.log(`stage: ${out}: page ${page}, build ${build}, ${files.length} files for offline play`);
