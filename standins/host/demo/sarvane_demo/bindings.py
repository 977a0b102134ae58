"""Asks the dynamic loader whether one library's symbols took the place of another's."""

import functools
import re
import subprocess
from pathlib import Path

from .client import BIN_FOLDER

_BINDING = re.compile(r"binding file (.+?) \[\d+\] to (.+?) \[\d+\]: \w+ symbol `([^']+)'")
# Weak and unique symbols come from a header that both include, and are meant to be merged.
_OWN_DEFINITIONS = set("TDBR")


def logging_to(file):
    """The environment in which the loader binds every symbol at once and writes each to <file>.<process id>."""
    return {"LD_BIND_NOW": "1", "LD_DEBUG": "bindings", "LD_DEBUG_OUTPUT": str(file)}


@functools.cache
def _is_ours(library):
    return Path(library).resolve().parent == BIN_FOLDER


@functools.cache
def _definitions(library):
    listing = subprocess.run(["nm", "--dynamic", "--defined-only", "--format=posix", library],
                             capture_output=True, text=True, check=True).stdout
    return {name.partition("@")[0] for name, kind, *_ in map(str.split, listing.splitlines())
            if kind in _OWN_DEFINITIONS}


def captures(log_file):
    """Returns how many bindings lead into or out of our libraries, and those that passed over the own definition."""
    crossing = {(user, provider, symbol)
                for user, provider, symbol in _BINDING.findall(log_file.read_text(errors="replace"))
                if user != provider and Path(user).exists() and (_is_ours(user) or _is_ours(provider))}
    # A variable that the executable copies at start, such as std::cout, is bound in both directions.
    return len(crossing), sorted(f"{symbol} of {Path(user).name} by {Path(provider).name}"
                                 for user, provider, symbol in crossing
                                 if symbol in _definitions(user) and (provider, user, symbol) not in crossing)
