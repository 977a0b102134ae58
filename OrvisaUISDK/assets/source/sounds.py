"""The tones, all struck on one soft bell in A major."""

import io
import wave

import numpy as np

RATE = 22050
A4, C_SHARP5, E5, A5 = 440.0, 554.37, 659.26, 880.0

# Path below runtime/ -> (length, decay, [(start, pitch), ...]); times in seconds.
SOUNDS = {
    "bell_ring2.wav": (2.0, 0.35, [(0, A4), (0.22, C_SHARP5), (0.44, E5), (0.66, A5)]),
    # Ends in silence, because it is played in a loop.
    "images/audio/incoming.mp3": (
        3.2,
        0.22,
        [(0, E5), (0.16, A5), (0.32, E5), (0.48, A5), (1.0, C_SHARP5), (1.16, E5), (1.32, A5)],
    ),
    "images/audio/hangup.mp3": (0.9, 0.14, [(0, E5), (0.18, A4)]),
    "images/audio/on_phone.mp3": (1.9, 0.12, [(0, A4), (0.45, A4), (0.9, A4), (1.35, A4)]),
}


def render_wav(length, decay, notes):
    time = np.arange(int(length * RATE)) / RATE
    signal = np.zeros_like(time)
    for start, pitch in notes:
        age = np.clip(time - start, 0, None)
        envelope = np.minimum(age / 0.006, 1) * np.exp(-age / decay)
        for harmonic, level in ((1, 1.0), (2, 0.3), (3, 0.08)):
            signal += level * envelope**harmonic * np.sin(2 * np.pi * pitch * harmonic * age)
    fade_out = np.minimum((length - time) / 0.1, 1)
    samples = signal / np.abs(signal).max() * fade_out * 0.6 * 32767

    data = io.BytesIO()
    with wave.open(data, "wb") as writer:
        writer.setparams((1, 2, RATE, 0, "NONE", ""))
        writer.writeframes(samples.astype("<i2").tobytes())
    return data.getvalue()
