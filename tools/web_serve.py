#!/usr/bin/env python3
"""Serves the browser build: the headers the game's threads need (cross-origin isolation), the
right types for .wasm and the manifest, gzip when the browser takes it, and no caching by the
browser itself (the page's service worker keeps its own copy)."""
import argparse
import gzip
import http.server
import os
import socket
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".ico": "image/x-icon",
    ".txt": "text/plain; charset=utf-8",
}
COMPRESSED = {".html", ".js", ".mjs", ".css", ".json", ".webmanifest", ".wasm", ".data", ".svg", ".txt"}


class Handler(http.server.SimpleHTTPRequestHandler):
    gz_cache = {}
    gz_lock = threading.Lock()

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1].lower(), "application/octet-stream")

    def log_message(self, fmt, *args):
        if os.environ.get("LONGSHOT_WEB_QUIET") != "1":
            super().log_message(fmt, *args)

    def send_head(self):
        # translate_path keeps the request inside the served folder.
        path = self.translate_path(self.path)
        ext = os.path.splitext(path)[1].lower()
        if (os.path.isfile(path) and ext in COMPRESSED and "gzip" in self.headers.get("Accept-Encoding", "")):
            st = os.stat(path)
            key = (path, st.st_mtime_ns, st.st_size)
            with self.gz_lock:
                body = self.gz_cache.get(key)
                if body is None:
                    with open(path, "rb") as f:
                        body = gzip.compress(f.read(), 6)
                    self.gz_cache = {k: v for k, v in self.gz_cache.items() if k[0] != path}
                    self.gz_cache[key] = body
                    Handler.gz_cache = self.gz_cache
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            return _Body(body)
        return super().send_head()


class _Body:
    def __init__(self, data):
        self.data = data

    def read(self, *_):
        d, self.data = self.data, b""
        return d

    def close(self):
        pass


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--root", required=True)
    ap.add_argument("--host", default="0.0.0.0")
    ap.add_argument("--port", type=int, default=8080)
    a = ap.parse_args()
    if not os.path.isfile(os.path.join(a.root, "index.html")):
        sys.exit(f"web_serve: no page in {a.root} (run tools/web.sh first)")
    handler = lambda *args, **kw: Handler(*args, directory=a.root, **kw)
    server = http.server.ThreadingHTTPServer((a.host, a.port), handler)
    port = server.server_address[1]
    print(f"Longshot is served at http://127.0.0.1:{port}/", flush=True)
    if a.host in ("0.0.0.0", ""):
        try:
            addrs = {ai[4][0] for ai in socket.getaddrinfo(socket.gethostname(), None, socket.AF_INET)}
        except OSError:
            addrs = set()
        for ip in sorted(addrs - {"127.0.0.1"}):
            print(f"  on this network: http://{ip}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
