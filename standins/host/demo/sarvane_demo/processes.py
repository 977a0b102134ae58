"""The servers and the hosts as child processes. All of them end when their input closes."""

import json
import os
import queue
import re
import subprocess
import sys
import threading
import time
from pathlib import Path

DEMO_FOLDER = Path(__file__).resolve().parents[1]
# Only a failing run waits this long, so it is sized for a busy machine under sanitizers.
PATIENCE_S = 120
_POLL_S = 0.1
_TIME_TO_END_S = 60
_SANITIZER_REPORT = re.compile(r"^.*((ERROR|WARNING): \w+Sanitizer|runtime error:)(?s:.*)", re.MULTILINE)


class Failure(Exception):
    """A step did not do what it should."""


class Refusal(Failure):
    """A process answered an order with an error."""


def expect(what, found, wanted):
    if found != wanted:
        raise Failure(f"{what}: found {found!r}, expected {wanted!r}")


def wait_until(what, look, limit_s=PATIENCE_S):
    """Returns the first true result of `look`. A limit of None waits for ever."""
    began = time.monotonic()
    while not (result := look()):
        if limit_s is not None and time.monotonic() - began > limit_s:
            raise Failure(f"waited in vain for {what}")
        time.sleep(_POLL_S)
    return result


class Child:
    """Takes orders as JSON lines, and writes answers and events as JSON lines."""

    def __init__(self, name, command, environment, log_file):
        self.name = name
        self.events = []
        self.log_file = log_file
        self._answers = queue.SimpleQueue()
        with open(log_file, "wb") as log:
            # In a session of its own, Ctrl-C does not reach it: it is ended in good order instead.
            self._process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log,
                                             env=environment, start_new_session=True, bufsize=0)
        self.pid = self._process.pid
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def order(self, name, /, **arguments):
        try:
            self._process.stdin.write(json.dumps({"order": name, "arguments": arguments}).encode() + b"\n")
        except BrokenPipeError:
            raise Failure(f"{self.name} has ended") from None
        answer = self.next_answer()
        if "error" in answer:
            raise Refusal(f"{self.name}, {name}: {answer['error']}")
        return answer["result"]

    def require_running(self):
        if not self._reader.is_alive():
            raise Failure(f"{self.name} has ended")

    def ask_to_end(self):
        self._process.stdin.close()

    def wait_for_end(self):
        """Returns the exit code."""
        try:
            return self._process.wait(_TIME_TO_END_S)
        except subprocess.TimeoutExpired:
            self.kill()
            return self._process.returncode

    def kill(self):
        self._process.kill()
        self._process.wait()

    def sanitizer_report(self):
        """The log from the first report on, or None. An exit code can miss it: the process may have been killed."""
        found = _SANITIZER_REPORT.search(self.log_file.read_text(errors="replace"))
        return found and found[0]

    def _read(self):
        with open(self._process.stdout.fileno(), encoding="utf-8", errors="replace", closefd=False) as lines:
            for line in lines:
                # The launcher first prints its command line.
                if not line.startswith("{"):
                    continue
                message = json.loads(line)
                if "event" in message:
                    self.events.append((message["event"], message["details"]))
                else:
                    self._answers.put(message)
        self._answers.put(None)

    def next_answer(self):
        try:
            answer = self._answers.get(timeout=PATIENCE_S)
        except queue.Empty:
            raise Failure(f"{self.name} does not answer") from None
        if answer is None:
            raise Failure(f"{self.name} has ended")
        return answer


class Server(Child):
    def __init__(self, module, arguments, folder):
        # Its files are the stage's, so that they go with it even when the server has to be killed.
        files = folder / f"{module}-server"
        files.mkdir()
        super().__init__(f"the {module} server",
                         [sys.executable, "-B", "-m", f"sarvane_servers.{module}", "--folder", str(files), *arguments],
                         {**os.environ, "PYTHONPATH": str(DEMO_FOLDER)}, folder / f"{module}.log")
        self.facts = None

    def wait_until_ready(self):
        self.facts = self.next_answer()
