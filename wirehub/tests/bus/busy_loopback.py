"""Usage: busy_loopback.py HELD CHURNERS

Keeps the kernel's TCP tables large and never still: holds HELD established loopback connections and runs
CHURNERS processes that open and close connections as fast as they can. Prints "ready" once all of it is
under way, and stops everything at the end of its input, or after two minutes at the latest."""

import os
import resource
import signal
import socket
import sys
import time

HELD, CHURNERS = int(sys.argv[1]), int(sys.argv[2])
LIFETIME_S = 120
SPARE_DESCRIPTORS = 64
CHURN_BEFORE_READY = 20


def descriptor_limit():
    """Raised as far as this user may: where the hard limit stays, the connections take more processes."""
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    wanted = 2 * HELD + SPARE_DESCRIPTORS
    for limit in ((wanted, max(hard, wanted)), (hard, hard)):
        try:
            resource.setrlimit(resource.RLIMIT_NOFILE, limit)
            return limit[0]
        except (ValueError, OSError):
            pass
    return soft


def start(work):
    """Runs `work` in a process that lives as long as this one: its end of a pipe reads the end of file
    then. Returns once `work` has said that it is under way."""
    alive, death = os.pipe()
    ready, said = os.pipe()
    pid = os.fork()
    if pid == 0:
        os.close(death)
        os.close(ready)
        try:
            work(alive, said)
        finally:
            os._exit(0)
    os.close(alive)
    os.close(said)
    os.read(ready, 1)
    os.close(ready)
    return pid, death


def holder(listener, count):
    def work(alive, said):
        held = []
        for _ in range(count):
            held.append(socket.create_connection(listener.getsockname()))
            held.append(listener.accept()[0])
        os.write(said, b"1")
        os.read(alive, 1)
    return work


def churn(alive, said):
    listener = socket.create_server(("127.0.0.1", 0), backlog=64)
    address = listener.getsockname()
    os.set_blocking(alive, False)
    rounds = 0
    while True:
        # Under way once its rows fill the tables.
        if rounds == CHURN_BEFORE_READY:
            os.write(said, b"1")
        rounds += 1
        for _ in range(100):
            try:
                # Each close leaves a TIME_WAIT row for a minute, as a busy server's do.
                with socket.socket() as dialled:
                    dialled.connect(address)
                    listener.accept()[0].close()
            except OSError:
                # The ports to this listener have run out until the oldest rows expire.
                time.sleep(0.001)
        try:
            if os.read(alive, 1) == b"":
                return
        except BlockingIOError:
            pass


limit = descriptor_limit()
per_process = max(1, (limit - SPARE_DESCRIPTORS) // 2)
if per_process < HELD:
    print("busy_loopback: %d descriptors at most for this user, so %d processes hold the connections"
          % (limit, -(-HELD // per_process)), file=sys.stderr, flush=True)
listener = socket.create_server(("127.0.0.1", 0), backlog=128)
# One holder at a time, so that each accepts the connections that it dialled.
children = [start(holder(listener, min(per_process, HELD - first))) for first in range(0, HELD, per_process)]
children += [start(churn) for _ in range(CHURNERS)]

signal.signal(signal.SIGALRM, lambda *_: os.close(0))
signal.alarm(LIFETIME_S)
print("ready", flush=True)
try:
    sys.stdin.read()
except (OSError, ValueError):
    pass
for pid, death in children:
    os.close(death)
    os.waitpid(pid, 0)
