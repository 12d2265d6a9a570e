# HTTP fixture server of the tests and benchmarks: Python's threaded HTTP
# server on 127.0.0.1. Run with Debian's /usr/bin/python3:
#
#   http_peer.py <folder> [<delay ms>]
#
# It serves the files below <folder>/site (with Last-Modified, Content-Type
# and Date) and answers 404 for a missing one. Every response waits <delay
# ms> first (default 0). It listens on a loopback port the system gives it
# and, once it listens, writes the port number to <folder>/ready. Every
# request appends "<method> <path>" and a line feed to <folder>/requests.
#
# Test paths (a path may go on after the name, as in "/_echo/a.html", so a
# crawl takes it for a page):
#   /_hold               answered only after 60 s
#   /_slow?ms=N          answered after N ms; "/_slow/<path>?ms=N" answers
#                        with the file <path> of the site when there is one
#   /_echo               a text/plain body holding the request line, the
#                        request headers and the posted body
#   /_cookie?name=value  sets the cookie name=value
#   /_redirect?to=URL    302 to URL (without "to": to itself, a loop)
import os
import sys
import threading
import time
import urllib.parse
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer

FOLDER = sys.argv[1]
DELAY = int(sys.argv[2]) / 1000.0 if len(sys.argv) > 2 else 0.0
LOG_LOCK = threading.Lock()


class Handler(SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=os.path.join(FOLDER, "site"), **kwargs)

    def log_message(self, format, *args):
        pass

    def record(self):
        with LOG_LOCK:
            with open(os.path.join(FOLDER, "requests"), "a") as f:
                f.write("%s %s\n" % (self.command, self.path))

    def answer(self, code, body, ctype="text/plain", extra=()):
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        for k, v in extra:
            self.send_header(k, v)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def special(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        if url.path.startswith("/_hold"):
            time.sleep(60)
            self.answer(200, b"held")
        elif url.path.startswith("/_slow"):
            time.sleep(int(query.get("ms", ["0"])[0]) / 1000.0)
            file = os.path.join(FOLDER, "site", url.path[len("/_slow"):].lstrip("/"))
            if url.path.startswith("/_slow/") and os.path.isfile(file):
                with open(file, "rb") as f:
                    self.answer(200, f.read(), "text/html")
            else:
                self.answer(200, b"<html><title>slow</title></html>", "text/html")
        elif url.path.startswith("/_echo"):
            length = int(self.headers.get("Content-Length", "0") or "0")
            posted = self.rfile.read(length) if length > 0 else b""
            text = self.requestline.encode("latin-1") + b"\n"
            text += str(self.headers).encode("latin-1") + b"\n" + posted
            self.answer(200, text)
        elif url.path.startswith("/_cookie"):
            extra = [("Set-Cookie", "%s=%s; Path=/" % (k, v[0])) for k, v in query.items()]
            self.answer(200, b"cookie", extra=extra)
        elif url.path.startswith("/_redirect"):
            self.answer(302, b"", extra=[("Location", query.get("to", [self.path])[0])])
        else:
            return False
        return True

    def do_GET(self):
        self.record()
        if DELAY:
            time.sleep(DELAY)
        if not self.special():
            super().do_GET()

    def do_HEAD(self):
        self.record()
        if DELAY:
            time.sleep(DELAY)
        if not self.special():
            super().do_HEAD()

    def do_POST(self):
        self.record()
        if not self.special():
            self.answer(404, b"no such path")


class Server(ThreadingHTTPServer):
    daemon_threads = True


def main():
    os.makedirs(os.path.join(FOLDER, "site"), exist_ok=True)
    server = Server(("127.0.0.1", 0), Handler)
    with open(os.path.join(FOLDER, "ready.tmp"), "w") as f:
        f.write(str(server.server_address[1]))
    os.rename(os.path.join(FOLDER, "ready.tmp"), os.path.join(FOLDER, "ready"))
    server.serve_forever()


main()
