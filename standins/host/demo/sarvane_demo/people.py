"""How the users of the relay's directory look and sound through synthetic devices."""

import wave
from dataclasses import dataclass

import numpy

SAMPLE_RATE = 48000
_TURN_S = 2.5
_CHIME_S = 1.5
_CHIME_PEAK = 4000


@dataclass(frozen=True)
class Person:
    id: str
    colour: str
    pitch_hz: int

    def record_voice(self, file, turn, turns):
        """A soft chime in one turn of several: steady tones from three people at once are hard to bear."""
        time = numpy.arange(int(SAMPLE_RATE * _TURN_S * turns)) / SAMPLE_RATE - _TURN_S * turn
        swell = numpy.where((time > 0) & (time < _CHIME_S), numpy.sin(numpy.pi * time / _CHIME_S) ** 2, 0)
        samples = _CHIME_PEAK * swell * numpy.sin(2 * numpy.pi * self.pitch_hz * time)
        with wave.open(str(file), "wb") as sound:
            sound.setparams((1, 2, SAMPLE_RATE, 0, "NONE", ""))
            sound.writeframes(samples.astype("<i2").tobytes())


USER = Person("1001", "3a7bd5", 330)
COLLEAGUES = (Person("1002", "d5713a", 525), Person("1003", "3aa86b", 660), Person("1004", "8e5bc9", 785))
