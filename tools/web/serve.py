#!/usr/bin/env python3
"""Serves the browser build (build-web/) for playing and for the browser test.

  tools/web/serve.py FOLDER [--address 127.0.0.1] [--port 8080]

Only the loopback address by default; --address 0.0.0.0 (or the machine's own address) lets a
phone on the same network play. Port 0 picks a free one. The address served is printed first.
"""
import argparse
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        # A new build is picked up on the next load, not an old one from the browser's cache.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass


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
    shown = "127.0.0.1" if host == "0.0.0.0" else host
    print(f"gunsim is served at http://{shown}:{port}/", flush=True)
    if host == "0.0.0.0":
        print("  (on every address of this machine: from a phone, use this machine's own address)",
              flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
