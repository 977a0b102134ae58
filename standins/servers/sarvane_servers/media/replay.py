"""A participant without a client, who sends clips and receives nothing."""

import asyncio
import itertools
import random
import time

from aiortc.rtp import RtcpPsfbPacket, RtpPacket

from . import clips
from .participant import Participant
from .sdp import OPUS, VP8, OfferedStream
from .transport import Transport

_AUDIO_SSRC, _VIDEO_SSRC, _RTX_SSRC = 2, 3, 4
_VIDEO_CLOCK_RATE = 90000
# An encoder with discontinuous transmission describes the silence only every 400 ms.
_SILENT_PACKET_SPACING = 20


class _NoChannel:
    sid = None

    def request(self, message_type, body):
        pass


class _NoTransport(Transport):
    key_frame_wanted = False

    async def send_rtcp(self, packet):
        self.key_frame_wanted |= isinstance(packet, RtcpPsfbPacket)


async def _ticks(period_s):
    """Counts from a random moment on, as no two cameras are in step. Late ticks are made up for."""
    began = time.monotonic() + random.uniform(0, period_s)
    for tick in itertools.count():
        await asyncio.sleep(began + tick * period_s - time.monotonic())
        yield tick


class Replay(Participant):
    def __init__(self, room, member, display, colour, pitch_hz, is_talking):
        super().__init__(room, _NoChannel(), {"participant": member, "display": display}, "client", None)
        self.transport = _NoTransport(self, "client")
        self._players = [asyncio.create_task(self._play_video(clips.video(colour))),
                         asyncio.create_task(self._play_sound(clips.sound(pitch_hz), clips.sound(0), is_talking))]
        self._publish([OfferedStream("main", _AUDIO_SSRC, (_VIDEO_SSRC, _RTX_SSRC), None)])
        self.on_connected()

    async def _play_video(self, frames):
        sequence, position = itertools.count(), 0
        async for tick in _ticks(1 / clips.FRAME_RATE):
            if self.transport.key_frame_wanted:
                self.transport.key_frame_wanted, position = False, 0
            payloads, position = frames[position], (position + 1) % len(frames)
            for payload in payloads:
                await self._send(VP8, _VIDEO_SSRC, next(sequence), tick * _VIDEO_CLOCK_RATE // clips.FRAME_RATE,
                                 payload, marker=payload is payloads[-1])

    async def _play_sound(self, speech, silence, is_talking):
        sequence, paused = itertools.count(), True
        async for tick in _ticks(clips.PACKET_SAMPLES / clips.SAMPLE_RATE):
            talking = is_talking()
            if talking or tick % _SILENT_PACKET_SPACING == 0:
                await self._send(OPUS, _AUDIO_SSRC, next(sequence), tick * clips.PACKET_SAMPLES,
                                 speech[tick % len(speech)] if talking else silence[-1], marker=paused)
            paused = not talking

    async def _send(self, payload_type, ssrc, number, timestamp, payload, marker):
        await self.on_rtp(RtpPacket(payload_type, int(marker), number % 2**16, timestamp % 2**32, ssrc, payload))
