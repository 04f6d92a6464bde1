#!/usr/bin/env python3
"""Serves a promotion server's folder on 127.0.0.1 only, on a port the system picks.

    promo_server.py FOLDER [--for SECONDS]

Prints the port on the first line of stdout, then serves GET and HEAD of the folder's files
(query strings are ignored, as "AdConfig.json?t=0.5" asks for AdConfig.json) until killed, or
until SECONDS have passed.
"""
import functools
import http.server
import socketserver
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def main():
    args = sys.argv[1:]
    if not args:
        sys.exit(__doc__)
    folder = args[0]
    seconds = float(args[args.index("--for") + 1]) if "--for" in args else None
    server = Server(("127.0.0.1", 0), functools.partial(Handler, directory=folder))
    print(server.server_address[1], flush=True)
    if seconds:
        # Stops by itself even if the test that started it died.
        threading.Timer(seconds, server.shutdown).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
