import argparse
import os
import signal
import sys
from pathlib import Path

from . import call, meeting, tour
from .processes import Failure

_SHOWS = {"meeting": meeting.run, "call": call.run, "tour": tour.run}
_INTERRUPTED = 130


def _parse():
    parser = argparse.ArgumentParser(prog="run.sh", description="Runs Sarvane against local servers.")
    parser.add_argument("show", nargs="?", choices=_SHOWS, default="meeting",
                        help="a meeting with three others (default), a call between two clients, "
                             "or one job with each library")
    parser.add_argument("--headless", action="store_true",
                        help="use a private display and synthetic devices, click what a user would, and check it")
    parser.add_argument("--screenshot", metavar="FILE", type=lambda name: Path(name).resolve(),
                        help="save the window once everybody's video shows; needs --headless")
    parser.add_argument("--language", choices=("en", "zh"),
                        default="zh" if os.environ.get("LANG", "").startswith("zh") else "en",
                        help="of the windows (default: by LANG)")
    options = parser.parse_args()
    if options.screenshot and not options.headless and options.show != "tour":
        parser.error("--screenshot needs --headless")
    return options


def main():
    options = _parse()
    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, signal.default_int_handler)
    sys.stdout.reconfigure(line_buffering=True)
    try:
        _SHOWS[options.show](options)
    except Failure as failure:
        # A process that crashed is the later failure, and often the cause of the earlier one.
        for each in (failure.__context__, failure):
            if isinstance(each, Failure):
                print(f"sarvane: {each}", file=sys.stderr)
        return 1
    except KeyboardInterrupt:
        return _INTERRUPTED
    return 0
