# FTP peer of the tests and benchmarks: a pyftpdlib server on 127.0.0.1.
# Run with Debian's /usr/bin/python3:
#
#   ftp_peer.py <folder>
#
# It listens on a loopback port the system gives it, so that no other
# program can take the port between its choice and the listen. It serves <folder>/home to the user "kel" (password "secret"), and to
# "kel@provider.example" (the same password), the login a proxy passes on.
# Once it listens it writes its port number to <folder>/ready. Every login appends the user name
# and a line feed to <folder>/logins.
#
# Test behaviours:
#   - a listing of a folder named "evil" also holds a line naming "../x" and
#     a line whose name is not UTF-8 (Shift_JIS bytes);
#   - RETR of a file named "hold.bin" is never answered;
#   - RETR of a file named "drop.bin" is answered with 421 and the
#     connection closed.
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class PeerFS(AbstractedFS):
    def format_list(self, basedir, listing, ignore_err=True):
        for line in super().format_list(basedir, listing, ignore_err):
            yield line
        if os.path.basename(basedir.rstrip('/')) == 'evil':
            yield b'-rw-r--r--   1 owner    group           5 Jan 01 12:00 ../x\r\n'
            yield b'-rw-r--r--   1 owner    group           5 Jan 01 12:00 \x82\xa0.txt\r\n'


class PeerHandler(FTPHandler):
    abstracted_fs = PeerFS
    folder = ''
    # A refused login is answered at once (a real server waits seconds to
    # slow guessing; the tests only need the refusal).
    auth_failed_timeout = 0

    def on_login(self, username):
        with open(os.path.join(self.folder, 'logins'), 'a') as f:
            f.write(username + '\n')

    def ftp_RETR(self, file):
        name = os.path.basename(file)
        if name == 'hold.bin':
            return None
        if name == 'drop.bin':
            self.respond('421 Service not available, closing control connection.')
            self.close_when_done()
            return None
        return super().ftp_RETR(file)


def main():
    folder = sys.argv[1]
    home = os.path.join(folder, 'home')
    os.makedirs(home, exist_ok=True)
    authorizer = DummyAuthorizer()
    authorizer.add_user('kel', 'secret', home, perm='elradfmwMT')
    authorizer.add_user('kel@provider.example', 'secret', home, perm='elradfmwMT')
    PeerHandler.authorizer = authorizer
    PeerHandler.folder = folder
    PeerHandler.banner = 'kel test peer ready.'
    logging.basicConfig(level=logging.WARNING)
    logging.getLogger('pyftpdlib').setLevel(logging.WARNING)
    server = FTPServer(('127.0.0.1', 0), PeerHandler)
    port = server.socket.getsockname()[1]
    ready = os.path.join(folder, 'ready')
    with open(ready + '.part', 'w') as f:
        f.write(str(port))
    os.replace(ready + '.part', ready)
    server.serve_forever(handle_exit=True)


if __name__ == '__main__':
    main()
