#!/usr/bin/python3 -B
"""Usage: exports_test.py LIBRARY NAMES

Fails unless the library's exported names with C linkage are exactly those that the file NAMES lists,
one a line. Names that start with an underscore belong to the C++ ABI or the toolchain and are left out."""

import pathlib
import subprocess
import sys


def exported(library):
    listing = subprocess.run(["nm", "--dynamic", "--defined-only", "--format=posix", library],
                             capture_output=True, text=True, check=True).stdout
    return {line.split()[0] for line in listing.splitlines() if line and not line.startswith("_")}


def listed(path):
    lines = pathlib.Path(path).read_text().splitlines()
    return {line.strip() for line in lines if line.strip() and not line.startswith("#")}


def main():
    library, names = sys.argv[1:3]
    found, promised = exported(library), listed(names)
    for name in sorted(promised - found):
        print(f"not exported: {name}")
    for name in sorted(found - promised):
        print(f"exported but not listed: {name}")
    return 0 if found == promised else 1


if __name__ == "__main__":
    sys.exit(main())
