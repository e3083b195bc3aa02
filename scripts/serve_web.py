#!/usr/bin/env python3
"""Serves Kerbside's web site (a folder of static files) over HTTP.

    scripts/serve_web.py [DIR] [--host 127.0.0.1] [--port 8080]

DIR defaults to build-web/site. The default host takes connections from this computer only;
--host 0.0.0.0 lets a phone on the same network connect (browsers keep the offline cache and
home-screen install for https:// and for 127.0.0.1/localhost, so over plain http from another
device the game plays but needs the connection). --port 0 picks a free port. The address is
printed on the first line of output. Files are sent gzip-compressed to browsers that accept it.
"""
import argparse
import gzip
import http.server
import io
import os
import sys
import threading

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".mjs": "text/javascript",
    ".html": "text/html; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".css": "text/css",
    ".txt": "text/plain; charset=utf-8",
}
COMPRESS = {".wasm", ".js", ".mjs", ".html", ".json", ".webmanifest", ".data", ".svg", ".css", ".txt"}


class GzipCache:
    """Compressed copies of files, made once per version of a file (path, size, mtime)."""

    def __init__(self):
        self.lock = threading.Lock()
        self.items = {}

    def get(self, path, stat):
        key = (path, stat.st_size, stat.st_mtime_ns)
        with self.lock:
            if key in self.items:
                return self.items[key]
        with open(path, "rb") as f:
            data = gzip.compress(f.read(), compresslevel=6, mtime=0)
        with self.lock:
            self.items = {k: v for k, v in self.items.items() if k[0] != path}
            self.items[key] = data
        return data


def make_handler(directory, cache, log):
    class Handler(http.server.SimpleHTTPRequestHandler):
        extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

        def __init__(self, *a, **kw):
            super().__init__(*a, directory=directory, **kw)

        def end_headers(self):
            # Always ask the server: the service worker does the caching that matters.
            self.send_header("Cache-Control", "no-cache")
            super().end_headers()

        def send_head(self):
            path = self.translate_path(self.path)
            ext = os.path.splitext(path)[1].lower()
            gzip_ok = "gzip" in self.headers.get("Accept-Encoding", "")
            if not gzip_ok or ext not in COMPRESS or not os.path.isfile(path) or "Range" in self.headers:
                return super().send_head()
            try:
                stat = os.stat(path)
                data = cache.get(path, stat)
            except OSError:
                return super().send_head()
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(len(data)))
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Last-Modified", self.date_time_string(stat.st_mtime))
            self.end_headers()
            return io.BytesIO(data)

        def copyfile(self, source, outputfile):
            try:
                super().copyfile(source, outputfile)
            except (BrokenPipeError, ConnectionResetError):
                pass

        def log_message(self, fmt, *args):
            if log:
                super().log_message(fmt, *args)

    return Handler


def warm(directory, cache):
    """Compresses the big files ahead of the first request."""
    for name in ("kerbside.data", "kerbside.wasm", "kerbside.js"):
        path = os.path.join(directory, name)
        try:
            cache.get(path, os.stat(path))
        except OSError:
            pass


def main():
    ap = argparse.ArgumentParser(description="Serve Kerbside's web site.")
    ap.add_argument("dir", nargs="?", default=os.path.join(ROOT, "build-web", "site"), help="folder to serve")
    ap.add_argument("--host", default="127.0.0.1", help="address to listen on (0.0.0.0: every network)")
    ap.add_argument("--port", type=int, default=8080, help="port (0: any free one)")
    ap.add_argument("--no-gzip", action="store_true", help="send files uncompressed")
    ap.add_argument("--log", action="store_true", help="print every request")
    a = ap.parse_args()
    directory = os.path.abspath(a.dir)
    if not os.path.isfile(os.path.join(directory, "index.html")):
        sys.exit("serve_web.py: no site in %s (build it first: ./play --web --build-only)" % directory)
    cache = GzipCache()
    handler = make_handler(directory, cache, a.log)
    if a.no_gzip:
        handler.send_head = http.server.SimpleHTTPRequestHandler.send_head
    try:
        server = http.server.ThreadingHTTPServer((a.host, a.port), handler)
    except OSError as e:
        sys.exit("serve_web.py: cannot listen on %s:%d: %s" % (a.host, a.port, e.strerror or e))
    server.daemon_threads = True
    host, port = server.server_address[:2]
    shown = "127.0.0.1" if host in ("0.0.0.0", "::") else host
    print("Serving %s at http://%s:%d/" % (directory, shown, port), flush=True)
    if host in ("0.0.0.0", "::"):
        print("(listening on every network: use this computer's address on the local network)", flush=True)
    if not a.no_gzip:
        threading.Thread(target=warm, args=(directory, cache), daemon=True).start()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
