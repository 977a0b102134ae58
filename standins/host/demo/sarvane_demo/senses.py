"""Recognises synthetic cameras in a window's pixels, and synthetic microphones in what a speaker played."""

import re

import numpy

from .people import SAMPLE_RATE

_COLOUR_TOLERANCE = 14
_LEAST_PIXELS = 400
_LEAST_MOVED_PIXELS = 30
_SLICE = SAMPLE_RATE // 5
_LEAST_AMPLITUDE = 500


def read_picture(ppm_file):
    data = ppm_file.read_bytes()
    header = re.match(rb"P6\s(\d+)\s(\d+)\s255\s", data)
    return numpy.frombuffer(data, numpy.uint8, offset=header.end()).reshape(int(header[2]), int(header[1]), 3)


def _pixels_of(picture, colour):
    return (numpy.abs(picture.astype(numpy.int16) - list(bytes.fromhex(colour))) <= _COLOUR_TOLERANCE).all(axis=2)


def shows_moving(earlier, later, colour):
    """The portrait sways, so its ground gains pixels on one side and loses some on the other."""
    if earlier.shape != later.shape:
        return False
    before, after = _pixels_of(earlier, colour), _pixels_of(later, colour)
    return (min(before.sum(), after.sum()) >= _LEAST_PIXELS
            and min((before & ~after).sum(), (after & ~before).sum()) >= _LEAST_MOVED_PIXELS)


def holds_pitch(speaker_file, pitch_hz, start=0):
    """Whether any fifth of a second after the byte `start` has the pitch."""
    if not speaker_file.exists():
        return False
    samples = numpy.fromfile(speaker_file, "<i2", offset=start - start % 2)
    slices = samples[:len(samples) - len(samples) % _SLICE].reshape(-1, _SLICE)
    wave = numpy.exp(2j * numpy.pi * pitch_hz * numpy.arange(_SLICE) / SAMPLE_RATE)
    return bool((numpy.abs((slices * wave).sum(axis=1)) * 2 / _SLICE >= _LEAST_AMPLITUDE).any())
