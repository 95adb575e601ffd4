#!/usr/bin/env python3
"""Serves the browser build (build-web/), or the banner files, for playing and for the tests.

  tools/web/serve.py FOLDER [--address 127.0.0.1] [--port 8080]

Only the loopback address by default; --address 0.0.0.0 (or the machine's own address) lets a
phone on the same network play. Port 0 picks a free one. The address served is printed first.
"""
import argparse
import functools
import gzip
import http.server
import os
import socket
import sys
import threading

# The big files go compressed to a browser that takes gzip: half the bytes to a phone.
COMPRESSED = (".wasm", ".data", ".js")


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    packed = {}  # (path, modified, size) -> gzip bytes, made once
    packing = threading.Lock()

    def do_GET(self):
        path = self.translate_path(self.path)
        wants = "gzip" in self.headers.get("Accept-Encoding", "")
        if not (wants and path.endswith(COMPRESSED) and os.path.isfile(path)):
            return super().do_GET()
        st = os.stat(path)
        key = (path, st.st_mtime_ns, st.st_size)
        with self.packing:
            body = self.packed.get(key)
            if body is None:
                with open(path, "rb") as f:
                    body = self.packed[key] = gzip.compress(f.read(), compresslevel=6)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def end_headers(self):
        # A new build is picked up on the next load, not an old one from the browser's cache.
        self.send_header("Cache-Control", "no-cache")
        # The files are public: the page, served on another port, may read the banner files.
        self.send_header("Access-Control-Allow-Origin", "*")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def own_address():
    """The address this machine is reached by on its network (no packet is sent to find it)."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        try:
            probe.connect(("192.0.2.1", 9))  # a documentation address: only the route is looked up
            return probe.getsockname()[0]
        except OSError:
            return "<this machine's address>"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--address", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.folder)
    try:
        server = http.server.ThreadingHTTPServer((args.address, args.port), handler)
    except OSError as e:
        sys.exit(f"web-serve: cannot serve on {args.address}:{args.port}: {e.strerror}")
    host, port = server.server_address[:2]
    print(f"gunsim is served at http://{'127.0.0.1' if host == '0.0.0.0' else host}:{port}/",
          flush=True)
    if host == "0.0.0.0":
        print(f"  and on this machine's other addresses: from a phone, http://{own_address()}:{port}/",
              flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
