"""Video and sound that are encoded once, for participants who cost the machine almost nothing."""

import functools
from fractions import Fraction

import av
import numpy
from aiortc.codecs.vpx import VpxPayloadDescriptor

# What a client sends as its small layer, and from its microphone.
FRAME_RATE = 20
_WIDTH, _HEIGHT = 320, 180
_VIDEO_BIT_RATE = 150_000
SAMPLE_RATE = 48000
PACKET_SAMPLES = 960
_SPEECH_BIT_RATE = 16_000

_CLIP_S = 6
_SWAY = 24
_LARGEST_PAYLOAD = 1150


def _encode(codec, frames):
    return [bytes(packet) for frame in (*frames, None) for packet in codec.encode(frame)]


def _payloads(frame):
    return [bytes(VpxPayloadDescriptor(partition_start=int(start == 0), partition_id=0))
            + frame[start:start + _LARGEST_PAYLOAD] for start in range(0, len(frame), _LARGEST_PAYLOAD)]


def video(colour):
    """The RTP payloads of each frame; only the first is a key frame.

    A head sways before a wall of that colour. Its grain changes, so that the encoder spends its bits as it
    would on a camera.
    """
    codec = av.CodecContext.create("libvpx", "w")
    codec.width, codec.height, codec.pix_fmt = _WIDTH, _HEIGHT, "yuv420p"
    codec.time_base, codec.framerate = Fraction(1, FRAME_RATE), FRAME_RATE
    codec.bit_rate, codec.thread_count = _VIDEO_BIT_RATE, 1
    count = codec.gop_size = _CLIP_S * FRAME_RATE
    codec.options = {"deadline": "realtime", "cpu-used": "-12", "lag-in-frames": "0", "error-resilient": "default"}

    random = numpy.random.default_rng(0)
    rows, columns = numpy.ogrid[:_HEIGHT, :_WIDTH]
    head = numpy.hypot((columns - _WIDTH / 2) / 60, (rows - _HEIGHT / 2) / 75) < 1
    skin = 190 + 25 * numpy.sin(columns / 5) * numpy.cos(rows / 7)

    def draw(number):
        picture = numpy.full((_HEIGHT, _WIDTH, 3), list(bytes.fromhex(colour)), numpy.uint8)
        picture[head] = (skin[head] + random.integers(-12, 12, head.sum()))[:, None]
        frame = av.VideoFrame.from_ndarray(
            numpy.roll(picture, round(_SWAY * numpy.sin(2 * numpy.pi * number / count)), axis=1), "rgb24")
        frame.pts = number
        return frame.reformat(format="yuv420p")

    return [_payloads(frame) for frame in _encode(codec, map(draw, range(count)))]


@functools.cache
def sound(pitch_hz):
    """One second of Opus packets; a pitch of 0 gives silence."""
    codec = av.CodecContext.create("libopus", "w")
    codec.sample_rate, codec.layout, codec.format, codec.bit_rate = SAMPLE_RATE, "mono", "s16", _SPEECH_BIT_RATE
    codec.options = {"application": "voip"}
    samples = 8000 * numpy.sin(2 * numpy.pi * pitch_hz * numpy.arange(SAMPLE_RATE) / SAMPLE_RATE)
    frame = av.AudioFrame.from_ndarray(samples.astype(numpy.int16)[None], "s16", "mono")
    frame.sample_rate, frame.pts = SAMPLE_RATE, 0
    return _encode(codec, [frame])[:SAMPLE_RATE // PACKET_SAMPLES]
