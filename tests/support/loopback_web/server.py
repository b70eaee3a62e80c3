#!/usr/bin/env python3
"""HTTP and HTTPS servers on 127.0.0.1 for the download tests, with certificates of their own.

usage: server.py FOLDER

Makes a certificate authority and three server certificates in FOLDER (one that holds, one for another name, one that
has expired), then listens on a free port for each kind and writes them to FOLDER/ports. Every request is noted as a
JSON line in FOLDER/requests. It stops by itself after a while, and ends with the process that started it.
"""

import http.server
import json
import os
import socket
import ssl
import subprocess
import sys
import threading
import time

LIFETIME_SECONDS = 600
STALL_LIMIT_SECONDS = 120

CA_CONFIG = """
[ca]
default_ca = local
[local]
database = index
new_certs_dir = .
serial = serial
default_md = sha256
policy = anything
unique_subject = no
copy_extensions = none
[anything]
commonName = supplied
[server]
basicConstraints = CA:FALSE
keyUsage = digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = $ENV::NAMES
crlDistributionPoints = URI:$ENV::REVOCATIONS
"""


def openssl(*arguments, names="DNS:unused", revocations="http://unused/"):
    subprocess.run(["openssl", *arguments], check=True, capture_output=True,
                   env={**os.environ, "NAMES": names, "REVOCATIONS": revocations})


# The system checks that a certificate has not been revoked, so the plain server publishes the authority's list.
def make_certificates(revocations):
    with open("ca.cnf", "w") as config:
        config.write(CA_CONFIG)
    open("index", "w").close()
    with open("serial", "w") as serial:
        serial.write("1000\n")
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "30",
            "-subj", "/CN=Loopback Test Authority", "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    openssl("x509", "-in", "ca.pem", "-outform", "DER", "-out", "ca.der")
    kinds = {
        "trusted": ("localhost", "DNS:localhost,IP:127.0.0.1", None),
        "misnamed": ("elsewhere.invalid", "DNS:elsewhere.invalid", None),
        "expired": ("localhost", "DNS:localhost,IP:127.0.0.1", ("20200101000000Z", "20200201000000Z")),
    }
    for kind, (common_name, names, dates) in kinds.items():
        openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", kind + ".key", "-out", kind + ".csr",
                "-subj", "/CN=" + common_name)
        span = ["-startdate", dates[0], "-enddate", dates[1]] if dates else ["-days", "30"]
        openssl("ca", "-batch", "-notext", "-config", "ca.cnf", "-extensions", "server", "-cert", "ca.pem",
                "-keyfile", "ca.key", "-in", kind + ".csr", "-out", kind + ".pem", *span, names=names,
                revocations=revocations)
    openssl("ca", "-gencrl", "-config", "ca.cnf", "-cert", "ca.pem", "-keyfile", "ca.key", "-crldays", "30",
            "-out", "ca.crl.pem")
    openssl("crl", "-in", "ca.crl.pem", "-outform", "DER", "-out", "ca.crl")
    return kinds


NOTES = threading.Lock()


def note(**record):
    with NOTES, open("requests", "a") as notes:
        notes.write(json.dumps(record) + "\n")


class Answers(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *arguments):
        pass

    def do_GET(self):
        self.answer(b"")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        self.answer(self.rfile.read(length))

    def answer(self, body):
        note(server=self.server.kind, method=self.command, path=self.path, agent=self.headers.get("User-Agent"),
             type=self.headers.get("Content-Type"), body=body.decode("latin-1"))
        name = self.path.split("?")[0].rsplit("/", 1)[-1]
        handler = getattr(self, "send_" + name.split(".")[0].replace("-", "_"), self.send_file)
        handler(name, body)

    def head(self, status, fields):
        self.send_response_only(status)
        for field, value in fields:
            self.send_header(field, value)
        self.end_headers()

    def send_file(self, name, body):
        text = ("the text of " + name).encode()
        self.head(200, [("Content-Length", str(len(text)))])
        self.wfile.write(text)

    def send_ca(self, name, body):
        with open("ca.crl", "rb") as revocations:
            text = revocations.read()
        self.head(200, [("Content-Length", str(len(text))), ("Content-Type", "application/pkix-crl")])
        self.wfile.write(text)

    def send_echo(self, name, body):
        text = self.command.encode() + b" " + (self.headers.get("Content-Type") or "").encode() + b" " + body
        self.head(200, [("Content-Length", str(len(text)))])
        self.wfile.write(text)

    def send_missing(self, name, body):
        text = b"not here"
        self.head(404, [("Content-Length", str(len(text)))])
        self.wfile.write(text)

    def send_chunked(self, name, body):
        self.head(200, [("Transfer-Encoding", "chunked")])
        self.wfile.write(b"5\r\nwhole\r\n6\r\n chunk\r\n0\r\n\r\n")

    def send_cut(self, name, body):
        self.head(200, [("Content-Length", "1000"), ("Connection", "close")])
        self.wfile.write(b"only a part")
        self.close_connection = True

    def send_stall(self, name, body):
        # A busy server keeps the client waiting for the head too.
        time.sleep(0.3)
        self.head(200, [("Content-Length", "1000")])
        self.wfile.write(b"part")
        self.wfile.flush()
        # Holds the rest back until the client gives up.
        self.connection.settimeout(STALL_LIMIT_SECONDS)
        try:
            ended = self.connection.recv(1) == b""
        except (OSError, socket.timeout):
            ended = False
        note(server=self.server.kind, event="stall ended" if ended else "stall timed out", path=self.path)
        self.close_connection = True


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, kind):
        super().__init__(("127.0.0.1", 0), Answers)
        self.kind = kind

    def secure(self):
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(self.kind + ".pem", self.kind + ".key")
        self.socket = context.wrap_socket(self.socket, server_side=True, do_handshake_on_connect=False)

    def handle_error(self, request, address):
        pass  # A client that refuses the certificate hangs up in the handshake.


def main():
    os.chdir(sys.argv[1])
    plain = Server("http")
    kinds = make_certificates(f"http://127.0.0.1:{plain.server_address[1]}/ca.crl")
    servers = [plain] + [Server(kind) for kind in kinds]
    for server in servers[1:]:
        server.secure()
    for server in servers:
        threading.Thread(target=server.serve_forever, daemon=True).start()
    with open("ports.new", "w") as ports:
        ports.writelines(f"{server.kind} {server.server_address[1]}\n" for server in servers)
    os.rename("ports.new", "ports")
    time.sleep(LIFETIME_SECONDS)


if __name__ == "__main__":
    main()
