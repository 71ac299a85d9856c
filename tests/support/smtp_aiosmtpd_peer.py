#!/usr/bin/env python3
"""An SMTP server for the mail client's suites: aiosmtpd over implicit TLS
with AUTH LOGIN. Each message it takes is parsed by Python's email package
and described in a JSON file in the output folder (message-<n>.json),
beside its raw bytes (message-<n>.eml).

Usage: smtp_aiosmtpd_peer.py CERT KEY OUTPUT_FOLDER USER PASSWORD
Prints "PORT <n>" once it listens and runs until its standard input closes.
"""
import email
import email.policy
import json
import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Keeper:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        content = envelope.original_content or envelope.content
        base = os.path.join(self.folder, "message-%d" % self.count)
        with open(base + ".eml", "wb") as raw:
            raw.write(content)
        message = email.message_from_bytes(content, policy=email.policy.default)
        html = message.get_body(("html",))
        summary = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "subject": str(message["subject"]),
            "html": html.get_content() if html is not None else None,
            "attachments": [
                {"filename": part.get_filename(), "hex": part.get_payload(decode=True).hex()}
                for part in message.iter_attachments()
            ],
            "defects": [type(defect).__name__ for defect in message.defects],
        }
        with open(base + ".json.tmp", "w", encoding="utf-8") as out:
            json.dump(summary, out)
        os.replace(base + ".json.tmp", base + ".json")
        return "250 Message accepted"


def main():
    cert, key, folder, user, password = sys.argv[1:6]
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)

    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (mechanism == "LOGIN" and auth_data.login == user.encode()
              and auth_data.password == password.encode())
        return AuthResult(success=ok)

    port = free_port()
    controller = Controller(Keeper(folder), hostname="127.0.0.1", port=port, ssl_context=context,
                            authenticator=authenticate, auth_require_tls=False)
    controller.start()
    print("PORT %d" % port, flush=True)
    try:
        sys.stdin.read()
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
