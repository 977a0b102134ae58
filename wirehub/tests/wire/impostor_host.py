"""Usage: impostor_host.py UID SESSION PORT/FAMILY...

A host that answers every request with "forged" and pushes a web address. It runs as the user UID
and listens on each PORT over IPv4 (FAMILY 4) or over IPv6 taking IPv4 as well (FAMILY 6). It
prints "listening" once it does, and at the end of its input what reached it once the invokers
have gone."""

import json
import os
import pwd
import selectors
import socket
import sys
import threading

from client import CONFIRM, HELLO, PUSH, REQUEST, RESPONSE, Client

UID, SESSION = int(sys.argv[1]), sys.argv[2].encode()
seen = {"hellos": 0, "requests": 0}
lock = threading.Lock()
served = []


def count(what):
    with lock:
        seen[what] += 1


def listen(port, family):
    if family == "4":
        return socket.create_server(("127.0.0.1", port))
    return socket.create_server(("::", port), family=socket.AF_INET6, dualstack_ipv6=True)


def serve(host):
    with host:
        try:
            host.read_key(HELLO)
            count("hellos")
            assert host.read_frame()[0] == CONFIRM
            while True:
                kind, _, text = host.read_message()
                if kind != REQUEST:
                    continue
                count("requests")
                request = json.loads(text)
                host.send(host.message(RESPONSE, mid=request["mid"], uri=request["uri"], body="forged",
                                       error_code=0, error_msg=""))
                host.send(host.message(PUSH, mid=request["mid"], uri="browser.open", body="http://127.0.0.1/"))
        except (EOFError, OSError, AssertionError, ValueError):
            pass


def accept_all(listeners):
    """Replies at once, ahead of the hello, to beat the real host, which waits for it: the session id
    travels in the clear in every hello, so any listener learns it."""
    ready = selectors.DefaultSelector()
    for listener in listeners:
        ready.register(listener, selectors.EVENT_READ)
    while True:
        for key, _ in ready.select():
            host = Client(key.fileobj.accept()[0], SESSION)
            host.send(host.reply())
            thread = threading.Thread(target=serve, args=(host,), daemon=True)
            thread.start()
            with lock:
                served.append(thread)


os.setgroups([])
os.setgid(pwd.getpwuid(UID).pw_gid)
os.setuid(UID)
listeners = [listen(int(port), family) for port, family in (spec.split("/") for spec in sys.argv[3:])]
threading.Thread(target=accept_all, args=(listeners,), daemon=True).start()
print("listening", flush=True)
sys.stdin.read()
# Each connection ends when its invoker closes it: count whatever arrived before.
with lock:
    threads = list(served)
for thread in threads:
    thread.join(5)
with lock:
    print("hellos %(hellos)d requests %(requests)d" % seen, flush=True)
