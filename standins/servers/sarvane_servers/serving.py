"""Runs a server under the control of the process that started it.

Standard output carries JSON lines only: first the server's facts, then one answer for each order read from
standard input. The server ends when its input closes, so it never outlives its parent.

Its files, the authority's among them, go into the folder that --folder names. The caller makes and removes it,
so that they go too when the server is killed before its own cleanup. Without it the server makes a folder of its
own in the temporary folder, which it removes only if it ends in good order.
"""

import argparse
import asyncio
import inspect
import json
import signal
import sys
import tempfile
import traceback
from pathlib import Path

from .authority import LOOPBACK_NAMES, Authority

HOST = "127.0.0.1"
_LONGEST_ORDER = 1 << 28


class Server:
    """A method `order_<name>`, plain or async, can be called by the parent with keyword arguments."""

    def __init__(self, options, folder, authority):
        self.options = options
        self.folder = folder
        self.authority = authority

    @staticmethod
    def add_options(parser):
        """Declares the server's own command-line options."""

    def tls_context(self):
        return self.authority.server_context(self.options.certificate_for or LOOPBACK_NAMES)

    async def start(self):
        """Listens on a free port of HOST and returns the facts to announce, among them "port"."""
        raise NotImplementedError

    async def stop(self):
        """Releases what the end of the process would not."""


def _say(message):
    print(json.dumps(message), flush=True)


async def _obey(server, orders):
    while line := await orders.readline():
        try:
            order = json.loads(line)
            result = getattr(server, "order_" + order["order"])(**order.get("arguments", {}))
            _say({"result": await result if inspect.isawaitable(result) else result})
        except Exception:
            _say({"error": traceback.format_exc()})


async def _serve(server):
    loop = asyncio.get_running_loop()
    orders = asyncio.StreamReader(limit=_LONGEST_ORDER)
    await loop.connect_read_pipe(lambda: asyncio.StreamReaderProtocol(orders), sys.stdin)
    try:
        _say({"ca_file": server.authority.ca_file, **await server.start()})
        obeying = asyncio.create_task(_obey(server, orders))
        for number in (signal.SIGTERM, signal.SIGINT):
            loop.add_signal_handler(number, obeying.cancel)
        await asyncio.wait([obeying])
    finally:
        await server.stop()


def run(server_class):
    parser = argparse.ArgumentParser(description=server_class.__doc__)
    parser.add_argument("--certificate-for", action="append", metavar="HOST",
                        help="name this host in the certificate instead of the loopback address")
    parser.add_argument("--folder", type=Path, help="an existing folder for the server's files; the caller removes it")
    server_class.add_options(parser)
    options = parser.parse_args()
    if options.folder:
        _run_in(server_class, options, options.folder)
    else:
        with tempfile.TemporaryDirectory(prefix="sarvane-server-") as folder:
            _run_in(server_class, options, Path(folder))


def _run_in(server_class, options, folder):
    asyncio.run(_serve(server_class(options, folder, Authority(folder))))
