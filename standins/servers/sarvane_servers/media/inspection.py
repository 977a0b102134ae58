"""Shows a published stream to other decoders than the client's."""

import asyncio
import socket

import numpy
from aiortc.codecs.opus import OpusDecoder
from aiortc.codecs.vpx import Vp8Decoder, vp8_depayload
from aiortc.jitterbuffer import JitterFrame

from ..serving import HOST
from .sdp import OPUS
from .subscription import Subscription

_PICTURES = 5
_SOUND_PACKETS = 25
_SAMPLE_RATE = 48000


def _describe_pictures(pictures):
    last = pictures[-1]
    height, width, _ = last.shape
    corner = last[height // 40:height // 10, width // 40:width // 10]
    return {"width": width, "height": height, "color": "%02x%02x%02x" % tuple(corner.mean((0, 1)).astype(int)),
            "moving": not numpy.array_equal(pictures[0], last)}


def _describe_sound(pieces):
    samples = numpy.concatenate(pieces).astype(float)
    strongest = numpy.abs(numpy.fft.rfft(samples)).argmax()
    return {"tone": round(strongest * _SAMPLE_RATE / len(samples)), "peak": int(numpy.abs(samples).max())}


def mirror(publication, port, audio_port, hd):
    """Sends the stream as plain RTP to loopback ports for as long as it is published."""
    sender = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)

    async def send(packet):
        sender.sendto(packet.serialize(), (HOST, audio_port if packet.payload_type == OPUS else port))

    Subscription(publication, send).select(video=True, hd=hd)


async def inspect(publication, hd, limit_s):
    """Returns what was seen and heard, once there is enough of both or the time is up."""
    pictures, sound, pieces = [], [], []
    video_decoder, audio_decoder = Vp8Decoder(), OpusDecoder()
    enough = asyncio.Event()

    async def take(packet):
        if packet.payload_type == OPUS:
            frame, = audio_decoder.decode(JitterFrame(packet.payload, packet.timestamp))
            sound.append(frame.to_ndarray()[0, ::2])
        elif len(pictures) < _PICTURES:
            pieces.append(vp8_depayload(packet.payload))
            if packet.marker:
                frames = video_decoder.decode(JitterFrame(b"".join(pieces), packet.timestamp))
                pictures.extend(frame.to_ndarray(format="rgb24") for frame in frames)
                pieces.clear()
        if ((len(pictures) >= _PICTURES or "main" not in publication.sources)
                and (len(sound) >= _SOUND_PACKETS or "audio" not in publication.sources)):
            enough.set()

    subscription = Subscription(publication, take)
    subscription.select(video=True, hd=hd)
    try:
        await asyncio.wait_for(enough.wait(), limit_s)
    except asyncio.TimeoutError:
        pass
    finally:
        subscription.close()
    return {**(_describe_pictures(pictures) if pictures else {}),
            **(_describe_sound(sound[-_SOUND_PACKETS:]) if sound else {})}
