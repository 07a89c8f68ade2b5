#!/usr/bin/python3
"""A mail server for the tests, on loopback: takes mail and writes each as one JSON line.

    smtp_server.py --out FILE [--port N] [--security none|starttls|tls] [--cert C --key K]
                   [--login USER:PASSWORD] [--refuse ADDRESS ...]

Prints "ready PORT" once it accepts connections and runs until stdin closes or it is killed.
"""
import argparse
import email
import email.policy
import json
import socket
import ssl
import sys
import warnings

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


class Handler:
    def __init__(self, out, refuse):
        self.out = out
        self.refuse = {a.lower() for a in refuse}

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.refuse:
            return "550 5.1.1 <%s>: mailbox unavailable" % address
        envelope.rcpt_tos.append(address)
        return "250 2.1.5 OK"

    async def handle_DATA(self, server, session, envelope):
        raw = envelope.original_content or envelope.content
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        record = {
            "from": envelope.mail_from,
            "to": envelope.rcpt_tos,
            "subject": str(msg["subject"]),
            "body": msg.get_content().replace("\r\n", "\n"),
            "content_type": msg.get_content_type(),
            "charset": msg.get_content_charset(),
            "headers": sorted(msg.keys()),
            "tls": server.transport.get_extra_info("ssl_object") is not None,
            "login": session.auth_data.login.decode() if session.authenticated and session.auth_data else None,
        }
        with open(self.out, "a", encoding="utf-8") as f:
            f.write(json.dumps(record) + "\n")
        return "250 2.0.0 Ok: queued as T%d" % sum(1 for _ in open(self.out, encoding="utf-8"))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    warnings.filterwarnings("ignore", message="Requiring AUTH while not requiring TLS")
    p = argparse.ArgumentParser()
    p.add_argument("--out", required=True)
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--security", default="none", choices=["none", "starttls", "tls"])
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--login")
    p.add_argument("--refuse", nargs="*", default=[])
    a = p.parse_args()

    kwargs = {}
    ssl_context = None
    if a.security != "none":
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(a.cert, a.key)
        if a.security == "tls":
            ssl_context = ctx
        else:
            kwargs.update(tls_context=ctx, require_starttls=True)
    if a.login:
        user, password = a.login.split(":", 1)

        def check(server, session, envelope, mechanism, auth_data):
            ok = auth_data.login.decode() == user and auth_data.password.decode() == password
            return AuthResult(success=ok, handled=False, auth_data=auth_data)

        # Over implicit TLS aiosmtpd does not know the line is encrypted: only STARTTLS needs its check.
        kwargs.update(authenticator=check, auth_required=True, auth_require_tls=a.security == "starttls")
    port = a.port or free_port()
    controller = Controller(Handler(a.out, a.refuse), hostname="127.0.0.1", port=port, ssl_context=ssl_context,
                            **kwargs)
    controller.start()
    print("ready %d" % port, flush=True)
    try:
        sys.stdin.read()
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
