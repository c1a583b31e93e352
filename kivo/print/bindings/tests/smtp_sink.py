# A local SMTP server for the tests (Python's smtpd): listens on 127.0.0.1 at a free port, prints
# the port, and writes each message it receives into the folder given: <n>.envelope (sender and
# recipients, one per line), <n>.eml (the message as received) and, read back with Python's mail
# parser, <n>.subject, <n>.from-name (the sender's name), <n>.body and <n>.attachment-<i> (decoded
# payloads).
import asyncore
import email
import email.policy
import os
import smtpd
import sys

folder = sys.argv[1]


class Sink(smtpd.SMTPServer):
    count = 0

    def process_message(self, peer, mailfrom, rcpttos, data, **kwargs):
        Sink.count += 1
        base = os.path.join(folder, str(Sink.count))
        message = email.message_from_bytes(data, policy=email.policy.default)
        with open(base + '.subject', 'w', encoding='utf-8') as f:
            f.write(str(message['subject']))
        with open(base + '.from-name', 'w', encoding='utf-8') as f:
            f.write(message['from'].addresses[0].display_name)
        attachments = 0
        for part in message.walk():
            if part.is_multipart():
                continue
            if part.get_content_disposition() == 'attachment':
                attachments += 1
                with open('%s.attachment-%d' % (base, attachments), 'wb') as f:
                    f.write(part.get_payload(decode=True))
                with open('%s.attachment-%d.name' % (base, attachments), 'w', encoding='utf-8') as f:
                    f.write(part.get_filename())
            elif part.get_content_type() == 'text/plain':
                with open(base + '.body', 'w', encoding='utf-8') as f:
                    f.write(part.get_content())
        with open(base + '.eml', 'wb') as f:
            f.write(data)
        # Written last: the test waits for it.
        with open(base + '.envelope.part', 'w', encoding='utf-8') as f:
            f.write('\n'.join([mailfrom] + rcpttos) + '\n')
        os.rename(base + '.envelope.part', base + '.envelope')


server = Sink(('127.0.0.1', 0), None, decode_data=False)
print(server.socket.getsockname()[1], flush=True)
asyncore.loop()
