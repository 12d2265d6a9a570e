# SMTP peer of the tests: an aiosmtpd server on 127.0.0.1 that records every
# mail it accepts. Run with Debian's /usr/bin/python3:
#
#   smtp_peer.py <folder>
#
# It listens on a free port and writes that port into <folder>/port. Every
# accepted mail N (1, 2, ...) gives <folder>/NNNN.eml (the DATA bytes as
# received) and then <folder>/NNNN.txt, UTF-8 lines "key<TAB>value":
#   from     the MAIL FROM address
#   rcpt     one line per accepted RCPT TO address
#   peer     the client's port (the same port means the same connection)
#   helo     the EHLO/HELO name
#   hdr-from, hdr-subject   the header fields, encoded words decoded
# Recipients whose local part starts with "reject" get 550; a mail to a
# recipient starting with "slow" is answered after 5 seconds.
import asyncio
import email
import email.header
import email.policy
import os
import signal
import sys

from aiosmtpd.smtp import SMTP


def decoded(value):
    if value is None:
        return ''
    parts = []
    for text, charset in email.header.decode_header(value):
        if isinstance(text, bytes):
            text = text.decode(charset or 'ascii', errors='replace')
        parts.append(text)
    return ''.join(parts)


def write_atomic(path, data):
    tmp = path + '.part'
    with open(tmp, 'wb') as f:
        f.write(data)
    os.replace(tmp, path)


class Recorder:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower().startswith('reject'):
            return '550 5.1.1 No such user here'
        envelope.rcpt_tos.append(address)
        return '250 OK'

    async def handle_DATA(self, server, session, envelope):
        if any(r.lower().startswith('slow') for r in envelope.rcpt_tos):
            await asyncio.sleep(5)
        self.count += 1
        stem = os.path.join(self.folder, '%04d' % self.count)
        content = envelope.original_content or b''
        write_atomic(stem + '.eml', content)
        msg = email.message_from_bytes(content, policy=email.policy.compat32)
        lines = ['from\t' + (envelope.mail_from or '')]
        lines += ['rcpt\t' + r for r in envelope.rcpt_tos]
        lines.append('peer\t%d' % session.peer[1])
        lines.append('helo\t' + (session.host_name or ''))
        lines.append('hdr-from\t' + decoded(msg.get('From')))
        lines.append('hdr-subject\t' + decoded(msg.get('Subject')))
        write_atomic(stem + '.txt', ('\n'.join(lines) + '\n').encode('utf-8'))
        return '250 Message accepted'


async def main(folder):
    loop = asyncio.get_running_loop()
    stop = loop.create_future()
    loop.add_signal_handler(signal.SIGTERM, stop.set_result, None)
    handler = Recorder(folder)
    server = await loop.create_server(
        lambda: SMTP(handler, hostname='peer.test', decode_data=False),
        host='127.0.0.1', port=0)
    port = server.sockets[0].getsockname()[1]
    write_atomic(os.path.join(folder, 'port'), str(port).encode('ascii'))
    await stop
    server.close()


if __name__ == '__main__':
    asyncio.run(main(sys.argv[1]))
