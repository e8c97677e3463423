#!/usr/bin/env node
// A small static server for the browser build, on this machine or the local network:
//   node web/serve.mjs <folder> [--port 8080] [--host 127.0.0.1]
// It sends what the page needs: the right types (the browser compiles .wasm while it streams in
// only when it is sent as application/wasm), the cross-origin isolation headers that shared memory
// between threads asks for, revalidation (ETag) so the offline copy is refreshed cheaply, and gzip
// for the large files. Only files inside the folder are ever sent.
// Also usable from code: `import { serve } from './serve.mjs'; const s = await serve(dir, {port: 0})`.
import { createHash } from 'node:crypto';
import { createReadStream, promises as fs } from 'node:fs';
import http from 'node:http';
import { extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.json': 'application/json; charset=utf-8',
    '.webmanifest': 'application/manifest+json; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.png': 'image/png',
    '.jpg': 'image/jpeg',
    '.svg': 'image/svg+xml',
    '.ico': 'image/x-icon',
    '.txt': 'text/plain; charset=utf-8',
    '.map': 'application/json; charset=utf-8',
};
const COMPRESSIBLE = new Set(['.html', '.js', '.mjs', '.css', '.json', '.webmanifest', '.wasm', '.data', '.svg', '.txt', '.map']);

// `isolate: false` leaves the cross-origin isolation headers out (to see the page without them).
export async function serve(root, { port = 8080, host = '127.0.0.1', quiet = false, isolate = true } = {}) {
    root = resolve(root);
    const gzipped = new Map();  // path -> {etag, body}

    async function handle(req, res) {
        const common = isolate ? {
            'Cross-Origin-Opener-Policy': 'same-origin',
            'Cross-Origin-Embedder-Policy': 'require-corp',
            'Cross-Origin-Resource-Policy': 'same-origin',
            'X-Content-Type-Options': 'nosniff',
        } : { 'X-Content-Type-Options': 'nosniff' };
        if (req.method !== 'GET' && req.method !== 'HEAD') {
            res.writeHead(405, { ...common, Allow: 'GET, HEAD' });
            return res.end();
        }
        let path;
        try {
            path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
        } catch (e) {
            res.writeHead(400, common);
            return res.end('bad address\n');
        }
        if (path.includes('\0')) {
            res.writeHead(400, common);
            return res.end('bad address\n');
        }
        let file = resolve(join(root, path));
        if (file !== root && !file.startsWith(root + sep)) {
            res.writeHead(403, common);
            return res.end('outside the served folder\n');
        }
        let stat;
        try {
            stat = await fs.stat(file);
            if (stat.isDirectory()) {
                file = join(file, 'index.html');
                stat = await fs.stat(file);
            }
        } catch (e) {
            stat = null;
        }
        if (!stat || !stat.isFile()) {
            res.writeHead(404, { ...common, 'Content-Type': 'text/plain; charset=utf-8' });
            return res.end('not found\n');
        }
        const ext = extname(file).toLowerCase();
        const etag = '"' + stat.size.toString(36) + '-' + Math.floor(stat.mtimeMs).toString(36) + '"';
        const headers = {
            ...common,
            'Content-Type': TYPES[ext] || 'application/octet-stream',
            'Cache-Control': 'no-cache',
            ETag: etag,
            Vary: 'Accept-Encoding',
        };
        if (req.headers['if-none-match'] === etag) {
            res.writeHead(304, headers);
            return res.end();
        }
        const gzip = COMPRESSIBLE.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '');
        if (gzip) {
            let cached = gzipped.get(file);
            if (!cached || cached.etag !== etag) {
                cached = { etag, body: gzipSync(await fs.readFile(file), { level: 6 }) };
                gzipped.set(file, cached);
            }
            res.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', 'Content-Length': cached.body.length });
            return res.end(req.method === 'HEAD' ? undefined : cached.body);
        }
        res.writeHead(200, { ...headers, 'Content-Length': stat.size });
        if (req.method === 'HEAD') return res.end();
        createReadStream(file).on('error', () => res.destroy()).pipe(res);
    }

    const server = http.createServer((req, res) => {
        handle(req, res).catch((e) => {
            if (!res.headersSent) res.writeHead(500, { 'Content-Type': 'text/plain; charset=utf-8' });
            res.end('server error\n');
            if (!quiet) console.error('serve: ' + e.message);
        });
    });
    await new Promise((ok, bad) => {
        server.once('error', bad);
        server.listen(port, host, ok);
    });
    const address = server.address();
    const shownHost = address.family === 'IPv6' ? `[${address.address}]` : address.address;
    return { server, port: address.port, url: `http://${shownHost}:${address.port}/`, close: () => new Promise((ok) => server.close(ok)) };
}

// Run as a program.
if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    const args = process.argv.slice(2);
    let dir = null, port = 8080, host = '127.0.0.1';
    for (let i = 0; i < args.length; i++) {
        if (args[i] === '--port') port = Number(args[++i]);
        else if (args[i] === '--host') host = args[++i];
        else if (!dir) dir = args[i];
        else {
            console.error('serve: unexpected argument ' + args[i]);
            process.exit(2);
        }
    }
    if (!dir || !Number.isInteger(port) || port < 0 || port > 65535) {
        console.error('usage: node web/serve.mjs <folder> [--port 8080] [--host 127.0.0.1]');
        process.exit(2);
    }
    serve(dir, { port, host }).then((s) => {
        console.log(`Serving ${resolve(dir)} at ${s.url}`);
        if (host === '0.0.0.0' || host === '::')
            console.log('Open it on a phone on the same network with this machine\'s address and the same port.');
    }, (e) => {
        console.error('serve: ' + e.message);
        process.exit(1);
    });
}
