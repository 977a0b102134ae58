"""What one client receives of another's stream."""

import secrets
import time

from aiortc.codecs.vpx import VpxPayloadDescriptor
from aiortc.rtp import RtpPacket, wrap_rtx
from aiortc.utils import uint16_add, uint16_gt, uint32_add

from .sdp import RTX

_HISTORY_PACKETS = 512


def _new_ssrc():
    return 1_000_000_000 + secrets.randbelow(3_000_000_000)


def _starts_key_frame(payload):
    descriptor, frame = VpxPayloadDescriptor.parse(payload)
    return descriptor.partition_start and descriptor.partition_id == 0 and frame and not frame[0] & 1


def _renumbered(packet, ssrc, sequence_number, timestamp):
    return RtpPacket(packet.payload_type, packet.marker, sequence_number, timestamp, ssrc, packet.payload)


class Subscription:
    """Forwards audio at once, and one video layer under one SSRC without a gap in its numbers.

    Layers change at a key frame of the new one; until then the old one flows on.
    """

    def __init__(self, publication, send):
        self.publication = publication
        self.audio_ssrc, self.video_ssrc, self.rtx_ssrc = _new_ssrc(), _new_ssrc(), _new_ssrc()
        self.video_packets = self.retransmissions = self.key_frame_requests = 0
        self._send = send
        self._video = self._hd = False
        self._current = None
        self._first_of_layer = None
        self._sequence_offset = self._timestamp_offset = 0
        self._newest = secrets.randbelow(1 << 15), 0, time.monotonic()
        self._rtx_sequence = 0
        self._history = {}
        publication.subscriptions.add(self)

    @property
    def stream_id(self):
        return self.publication.id

    @property
    def has_audio(self):
        return "audio" in self.publication.sources

    @property
    def layer(self):
        return next((name for name, source in self.publication.sources.items() if source is self._current), None)

    @property
    def needed_sources(self):
        return self._wanted, self._current

    @property
    def _wanted(self):
        sources = self.publication.sources
        if not self._video:
            return None
        return sources["small"] if "small" in sources and not self._hd else sources.get("main")

    def select(self, video, hd):
        self._video, self._hd = video, hd
        if not video:
            self._current = None
        self.publication.on_demand_changed()

    def close(self):
        self.publication.subscriptions.discard(self)
        self.publication.on_demand_changed()

    async def forward_audio(self, packet):
        await self._send(_renumbered(packet, self.audio_ssrc, packet.sequence_number, packet.timestamp))

    async def forward_video(self, source, packet):
        if source is self._wanted and source is not self._current:
            if not _starts_key_frame(packet.payload):
                return await source.request_key_frame()
            self._switch_to(source, packet)
        if source is not self._current or self._precedes_switch(packet):
            return
        number = uint16_add(packet.sequence_number, self._sequence_offset)
        out = _renumbered(packet, self.video_ssrc, number, uint32_add(packet.timestamp, self._timestamp_offset))
        if uint16_gt(number, self._newest[0]):
            self._newest = number, out.timestamp, time.monotonic()
        self._history[number % _HISTORY_PACKETS] = out
        self.video_packets += 1
        await self._send(out)

    async def retransmit(self, numbers):
        for number in numbers:
            packet = self._history.get(number % _HISTORY_PACKETS)
            if packet and packet.sequence_number == number:
                self._rtx_sequence = uint16_add(self._rtx_sequence, 1)
                self.retransmissions += 1
                await self._send(wrap_rtx(packet, RTX, self._rtx_sequence, self.rtx_ssrc))
            elif self._current:
                await self._current.request_packets([uint16_add(number, -self._sequence_offset)])

    async def request_key_frame(self):
        self.key_frame_requests += 1
        if self._current:
            await self._current.request_key_frame()

    def _switch_to(self, source, packet):
        number, timestamp, sent_at = self._newest
        self._current, self._first_of_layer = source, packet.sequence_number
        self._sequence_offset = number + 1 - packet.sequence_number
        self._timestamp_offset = timestamp + 1 + int((time.monotonic() - sent_at) * 90000) - packet.timestamp
        self.publication.on_demand_changed()

    def _precedes_switch(self, packet):
        """A late packet from before the switch would take a number that the old layer has used."""
        if self._first_of_layer is None:
            return False
        if uint16_gt(packet.sequence_number, uint16_add(self._first_of_layer, _HISTORY_PACKETS)):
            self._first_of_layer = None
            return False
        return uint16_gt(self._first_of_layer, packet.sequence_number)
