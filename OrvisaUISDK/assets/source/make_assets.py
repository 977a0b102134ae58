#!/usr/bin/python3
"""Derives the images, icon fonts and sounds of ../runtime and ../bundle from the sources here.

The results are committed, so only a change of the sources needs this script and its tools.
"""

import subprocess
from pathlib import Path

import icon_font
import images
import sounds

ASSETS = Path(__file__).resolve().parent.parent
FONT_FAMILIES = ("iconfont", "vrn-iconfont", "qemt-iconfont")


def target(relative):
    file = ASSETS / relative
    file.parent.mkdir(parents=True, exist_ok=True)
    return file


def rasterize(document, width, relative):
    command = ["rsvg-convert", "--width", str(width), "--keep-aspect-ratio", "--output", target(relative)]
    subprocess.run(command, input=document.encode(), check=True)


def make_images():
    for name, document in images.VECTORS.items():
        target(f"runtime/{name}").write_text(document)
    for name, (document, width) in images.BITMAPS.items():
        rasterize(document, width, name)
        rasterize(document, 2 * width, name.replace(".png", "@2x.png"))
    for name, (document, width) in images.LARGE_BITMAPS.items():
        rasterize(document, width, name)


def make_fonts():
    for family in FONT_FAMILIES:
        icon_font.write_font(target(f"runtime/Resources/fonts/{family}.ttf"), family)


def make_sounds():
    for name, score in sounds.SOUNDS.items():
        file = target(f"runtime/{name}")
        wav = sounds.render_wav(*score)
        if file.suffix == ".wav":
            file.write_bytes(wav)
        else:
            subprocess.run(["lame", "--quiet", "-b", "48", "-", file], input=wav, check=True)


if __name__ == "__main__":
    make_images()
    make_fonts()
    make_sounds()
