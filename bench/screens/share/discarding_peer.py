#!/usr/bin/env python3
"""Sketchfab's models routes for the upload benchmark: reads every request
body and throws it away, so the peer's own memory stays flat; prints its
port on the first line."""
import http.server
import sys


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def _drain(self):
        left = int(self.headers.get("Content-Length", "0"))
        while left > 0:
            chunk = self.rfile.read(min(left, 1 << 20))
            if not chunk:
                break
            left -= len(chunk)

    def _answer(self, body):
        data = body.encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_POST(self):
        self._drain()
        self._answer('{"uid":"bench1"}')

    def do_PATCH(self):
        self._drain()
        self._answer('{"uid":"bench1"}')

    def do_GET(self):
        self._answer('{"processing":"SUCCEEDED"}')


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
