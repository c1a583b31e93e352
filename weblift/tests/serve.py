#!/usr/bin/env python3
"""A small web server for the update library's tests: serves a folder over HTTPS (or HTTP),
prints its port on the first line, and offers a few paths that misbehave on purpose:
  /redirect/<path>  302 to the same path over plain http
  /status/<code>    an empty answer with that status
  /slow/<path>      the file in 1 KiB pieces, 50 ms apart
  /trickle/<path>   the file 2 bytes a second, with its length or (/trickle/nolength/) without
  /truncate/<path>  the first half of the file under the length of the whole, then the end
  /endless/<path>   as fast as it can and without end, with no length
  /stall/<path>     the length of the file, then nothing for a minute
"""
import argparse
import http.server
import os
import ssl
import sys
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        path = self.path.split('?', 1)[0]
        with open(os.path.join(self.server.root, 'requests.log'), 'a') as log:
            log.write(path + '\n')
        if path.startswith('/redirect/'):
            self.send_response(302)
            self.send_header('Location', 'http://localhost:%d/%s' % (self.server.server_port, path[10:]))
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        if path.startswith('/status/'):
            self.send_response(int(path[8:]))
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        if path.startswith('/trickle/'):
            rest = path[9:]
            length = not rest.startswith('nolength/')
            if not length:
                rest = rest[9:]
            with open(os.path.join(self.server.root, rest), 'rb') as f:
                data = f.read()
            self.send_response(200)
            if length:
                self.send_header('Content-Length', str(len(data)))
            self.end_headers()
            try:
                for i in range(0, len(data), 2):
                    self.wfile.write(data[i:i + 2])
                    self.wfile.flush()
                    time.sleep(1)
            except (BrokenPipeError, ConnectionResetError):
                pass
            return
        if path.startswith('/stall/'):
            with open(os.path.join(self.server.root, path[7:]), 'rb') as f:
                data = f.read()
            self.send_response(200)
            self.send_header('Content-Length', str(len(data)))
            self.end_headers()
            self.wfile.flush()
            time.sleep(60)
            return
        if path.startswith('/endless/'):
            self.send_response(200)
            self.end_headers()
            try:
                while True:
                    self.wfile.write(b'x' * 65536)
            except OSError:
                pass
            return
        if path.startswith('/truncate/'):
            with open(os.path.join(self.server.root, path[10:]), 'rb') as f:
                data = f.read()
            self.send_response(200)
            self.send_header('Content-Length', str(len(data)))
            self.send_header('Connection', 'close')
            self.end_headers()
            self.wfile.write(data[:len(data) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        if path.startswith('/slow/'):
            file = os.path.join(self.server.root, path[6:])
            with open(file, 'rb') as f:
                data = f.read()
            self.send_response(200)
            self.send_header('Content-Length', str(len(data)))
            self.end_headers()
            try:
                for i in range(0, len(data), 1024):
                    self.wfile.write(data[i:i + 1024])
                    self.wfile.flush()
                    time.sleep(0.05)
            except (BrokenPipeError, ConnectionResetError):
                pass
            return
        super().do_GET()

    def translate_path(self, path):
        path = path.split('?', 1)[0]
        return os.path.join(self.server.root, *[p for p in path.split('/') if p and p != '..'])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--root', required=True)
    parser.add_argument('--cert')
    parser.add_argument('--key')
    args = parser.parse_args()
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
    server.root = args.root
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_port, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    sys.exit(main())
