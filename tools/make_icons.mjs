#!/usr/bin/env node
// Draws the game's app icons (a scope reticle over a dusk sky) and writes them as PNG files:
//   node tools/make_icons.mjs [out-folder]      (default: web/icons)
// Shapes are tested per pixel on a 4 x 4 grid of samples, so the edges come out smooth at any size.
import { writeFileSync, mkdirSync } from 'node:fs';
import { deflateSync } from 'node:zlib';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const outDir = process.argv[2] || join(here, '..', 'web', 'icons');

const crcTable = new Uint32Array(256).map((_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
});
function crc32(buf) {
    let c = 0xffffffff;
    for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
    const len = Buffer.alloc(4);
    len.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(body));
    return Buffer.concat([len, body, crc]);
}
function png(size, rgba) {
    const ihdr = Buffer.alloc(13);
    ihdr.writeUInt32BE(size, 0);
    ihdr.writeUInt32BE(size, 4);
    ihdr[8] = 8;  // bits per channel
    ihdr[9] = 6;  // RGBA
    const raw = Buffer.alloc((size * 4 + 1) * size);
    for (let y = 0; y < size; y++) {
        raw[y * (size * 4 + 1)] = 0;  // no filter
        rgba.copy(raw, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
    }
    return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', ihdr),
                          chunk('IDAT', deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

// The picture in unit coordinates (0..1 across, 0..1 down): returns [r, g, b, a] 0..1 for a point.
// `maskable` keeps everything that matters inside the middle 80 % (launchers may crop to a circle).
function shade(x, y, maskable) {
    const cx = x - 0.5, cy = y - 0.5;
    const r = Math.hypot(cx, cy);
    // Rounded square background; a maskable icon fills the whole square.
    const corner = maskable ? 0 : 0.18;
    const qx = Math.max(Math.abs(cx) - (0.5 - corner), 0), qy = Math.max(Math.abs(cy) - (0.5 - corner), 0);
    if (Math.hypot(qx, qy) > corner) return [0, 0, 0, 0];
    // Dusk sky: deep blue at the top to warm orange near the horizon, dark town below.
    const t = Math.min(Math.max(y / 0.72, 0), 1);
    let col = [0.09 + 0.75 * t * t, 0.12 + 0.33 * t * t, 0.26 - 0.06 * t, 1];
    const skyline = 0.72 - 0.05 * (Math.floor(x * 9) % 3) - (Math.floor(x * 9) % 4 === 1 ? 0.07 : 0);
    if (y > skyline) col = [0.06, 0.07, 0.1, 1];
    const s = maskable ? 0.8 : 0.92;  // reticle scale
    const ring = 0.36 * s, width = 0.035 * s;
    // Darkened lens inside the ring.
    if (r < ring) col = [col[0] * 0.55, col[1] * 0.6, col[2] * 0.75, 1];
    const white = [0.95, 0.96, 0.92, 1];
    if (Math.abs(r - ring) < width / 2) return white;
    // Cross hairs with a gap in the middle; thicker posts at the outside.
    const gap = 0.07 * s;
    const thin = 0.012 * s, post = 0.03 * s;
    const along = (a, b) => Math.abs(a) > gap && Math.abs(a) < ring + 0.08 * s &&
        Math.abs(b) < (Math.abs(a) > ring * 0.62 ? post : thin);
    if (along(cx, cy) || along(cy, cx)) return white;
    // Red aiming dot.
    if (r < 0.028 * s) return [0.9, 0.15, 0.12, 1];
    return col;
}

function draw(size, maskable) {
    const rgba = Buffer.alloc(size * size * 4);
    const n = 4;
    for (let py = 0; py < size; py++)
        for (let px = 0; px < size; px++) {
            const acc = [0, 0, 0, 0];
            for (let sy = 0; sy < n; sy++)
                for (let sx = 0; sx < n; sx++) {
                    const c = shade((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size, maskable);
                    // Premultiplied while summing, so transparent samples do not darken the edge.
                    for (let k = 0; k < 3; k++) acc[k] += c[k] * c[3];
                    acc[3] += c[3];
                }
            const o = (py * size + px) * 4, a = acc[3] / (n * n);
            for (let k = 0; k < 3; k++) rgba[o + k] = a > 0 ? Math.round((acc[k] / acc[3]) * 255) : 0;
            rgba[o + 3] = Math.round(a * 255);
        }
    return png(size, rgba);
}

mkdirSync(outDir, { recursive: true });
for (const size of [192, 512]) {
    writeFileSync(join(outDir, `icon-${size}.png`), draw(size, false));
    writeFileSync(join(outDir, `icon-${size}-maskable.png`), draw(size, true));
}
console.log(`icons written to ${outDir}`);
