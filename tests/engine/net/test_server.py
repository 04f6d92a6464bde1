#!/usr/bin/env python3
"""HTTP and HTTPS servers for the download tests, on 127.0.0.1 and free ports.

Prints "<http port> <https port> <certificate file>" on the first line of stdout, then
serves until killed (or 120 s pass). The HTTPS server has a throwaway self-signed
certificate for 127.0.0.1 made with the openssl tool; without that tool its port is 0.
Both serve:
  /text             200 "hello from the server"
  /status/<code>    that status with a short body
  /slow?ms=<n>      headers at once, then the body after n ms
  /drip?n=<bytes>   n bytes in small pieces with pauses (progress)
  /big?n=<bytes>    n bytes with a Content-Length
  /stream?n=<bytes> n bytes without a Content-Length (closed connection ends it)
  /redirect?to=<u>  302 to that address
"""
import http.server
import os
import socketserver
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, code, body, length=True):
        self.send_response(code)
        self.send_header("Content-Type", "application/octet-stream")
        if length:
            self.send_header("Content-Length", str(len(body)))
        else:
            self.send_header("Connection", "close")
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def do_HEAD(self):
        self.do_GET()

    def do_GET(self):
        url = urllib.parse.urlparse(self.path)
        query = dict(urllib.parse.parse_qsl(url.query))
        n = int(query.get("n", "0"))
        try:
            if url.path == "/text":
                self.send_body(200, b"hello from the server")
            elif url.path.startswith("/status/"):
                self.send_body(int(url.path.split("/")[2]), b"status page")
            elif url.path == "/slow":
                self.send_response(200)
                self.send_header("Content-Length", "4")
                self.end_headers()
                self.wfile.flush()
                time.sleep(int(query.get("ms", "5000")) / 1000.0)
                self.wfile.write(b"late")
            elif url.path == "/drip":
                self.send_response(200)
                self.send_header("Content-Length", str(n))
                self.end_headers()
                sent = 0
                while sent < n:
                    piece = min(1024, n - sent)
                    self.wfile.write(b"d" * piece)
                    self.wfile.flush()
                    sent += piece
                    time.sleep(0.02)
            elif url.path == "/big":
                self.send_body(200, b"b" * n)
            elif url.path == "/stream":
                self.close_connection = True
                self.send_response(200)
                self.send_header("Connection", "close")
                self.end_headers()
                chunk = b"s" * 65536
                sent = 0
                while sent < n:
                    piece = chunk[: min(len(chunk), n - sent)]
                    self.wfile.write(piece)
                    sent += len(piece)
            elif url.path == "/redirect":
                self.send_response(302)
                self.send_header("Location", query["to"])
                self.send_header("Content-Length", "0")
                self.end_headers()
            else:
                self.send_body(404, b"not found")
        except (BrokenPipeError, ConnectionResetError):
            pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def secure_server():
    """The HTTPS server and its certificate file, or (None, "") without the openssl tool."""
    folder = tempfile.mkdtemp(prefix="toycar-tls-")
    cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
    try:
        subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                        "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out", cert,
                        "-days", "2", "-subj", "/CN=127.0.0.1",
                        "-addext", "subjectAltName=IP:127.0.0.1"],
                       check=True, capture_output=True, timeout=30)
    except (OSError, subprocess.SubprocessError):
        return None, ""
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    os.remove(key)
    server = Server(("127.0.0.1", 0), Handler)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    return server, cert


def main():
    server = Server(("127.0.0.1", 0), Handler)
    secure, cert = secure_server()
    secure_port = secure.server_address[1] if secure else 0
    print(server.server_address[1], secure_port, cert or "-", flush=True)
    # Stops by itself even if the test that started it died.
    threading.Timer(120, server.shutdown).start()
    if secure:
        threading.Timer(120, secure.shutdown).start()
        threading.Thread(target=secure.serve_forever, daemon=True).start()
    server.serve_forever()
    sys.exit(0)


if __name__ == "__main__":
    main()
