#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""A static web server for the benchmarks that serves the site as the README
asks a school's server to: a file's precompressed sibling (.br, else .gz)
where the browser accepts that encoding, the content-named files with
Cache-Control: immutable and index.html and files.json with no-cache.

    static_server.py SITE_DIR [ADDRESS [PORT [LOG]]]

Prints "serving http://ADDRESS:PORT/" once it listens (port 0: any free one).
With LOG, each request is written there as a line of JSON once answered:
its path, Accept-Encoding, status, the bytes of the body sent, and the time
(seconds since the epoch) it came in and its last byte went out.
"""

import http.server
import json
import os
import re
import sys
import threading
import time

NAMED = re.compile(r"\.[0-9a-f]{16}\.[a-z0-9]+$")
TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
         ".jpg": "image/jpeg", ".json": "application/json"}


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.send(body=True)

    def do_HEAD(self):
        self.send(body=False)

    def send(self, body):
        start = time.time()
        self.sent = 0
        try:
            self.answer(body)
        finally:
            if self.server.log:
                with self.server.log_lock:
                    self.server.log.write(json.dumps({
                        "path": self.path, "accept": self.headers.get("Accept-Encoding", ""),
                        "status": getattr(self, "status", 0), "bytes": self.sent, "start": start,
                        "end": time.time()}) + "\n")
                    self.server.log.flush()

    def send_response(self, code, message=None):
        self.status = code
        super().send_response(code, message)

    def answer(self, body):
        path = self.path.split("?", 1)[0]
        if path.endswith("/"):
            path += "index.html"
        local = os.path.normpath(os.path.join(self.server.site, path.lstrip("/")))
        if not local.startswith(self.server.site + os.sep) or not os.path.isfile(local):
            self.send_error(404)
            return
        accepted = {e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")}
        served, encoding = local, None
        for candidate, name in ((".br", "br"), (".gz", "gzip")):
            if name in accepted and os.path.isfile(local + candidate):
                served, encoding = local + candidate, name
                break
        with open(served, "rb") as f:
            data = f.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(local)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(len(data)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        immutable = NAMED.search(os.path.basename(local))
        self.send_header("Cache-Control", "public, max-age=31536000, immutable" if immutable else "no-cache")
        self.end_headers()
        if body:
            self.wfile.write(data)
            self.wfile.flush()
            self.sent = len(data)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # a browser that goes away mid-response (a page closed) is no fault


def main():
    site = os.path.abspath(sys.argv[1])
    address = sys.argv[2] if len(sys.argv) > 2 else "127.0.0.1"
    port = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    server = Server((address, port), Handler)
    server.site = site
    server.log = open(sys.argv[4], "a") if len(sys.argv) > 4 else None
    server.log_lock = threading.Lock()
    print("serving http://%s:%d/" % (address, server.server_address[1]), flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
