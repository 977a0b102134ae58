"""What one client sends."""

import time

from aiortc.rtcrtpreceiver import NackGenerator, StreamStatistics
from aiortc.rtp import RTCP_PSFB_PLI, RTCP_RTPFB_NACK, RtcpPsfbPacket, RtcpReceiverInfo, RtcpRtpfbPacket, unwrap_rtx

from .sdp import VP8

SERVER_SSRC = 1
_KEY_FRAME_SPACING_S = 0.4


class Source:
    """One incoming SSRC, with its retransmissions if it is video."""

    def __init__(self, transport, ssrc, rtx_ssrc=None):
        self.ssrc, self.rtx_ssrc = ssrc, rtx_ssrc
        self._transport = transport
        self._statistics = StreamStatistics(90000 if rtx_ssrc else 48000)
        self._nacks = NackGenerator()
        self._reported_packets = 0
        self._sender_report = None
        self._last_key_frame_request = 0
        self.bytes = self.retransmissions = 0

    @property
    def packets(self):
        return self._statistics.packets_received

    async def receive(self, packet):
        """Returns the packet as it was first sent, or None for a retransmission that is not needed."""
        if packet.ssrc == self.rtx_ssrc:
            if len(packet.payload) < 2:
                return None
            packet = unwrap_rtx(packet, VP8, self.ssrc)
            if packet.sequence_number not in self._nacks.missing:
                return None
            self.retransmissions += 1
        else:
            self._statistics.add(packet)
            self.bytes += len(packet.payload)
        if self.rtx_ssrc and self._nacks.add(packet):
            await self.request_packets(self._nacks.missing)
        return packet

    async def request_packets(self, numbers):
        if lost := sorted(self._nacks.missing.intersection(numbers)):
            await self._transport.send_rtcp(RtcpRtpfbPacket(RTCP_RTPFB_NACK, SERVER_SSRC, self.ssrc, lost))

    async def request_key_frame(self):
        if time.monotonic() - self._last_key_frame_request > _KEY_FRAME_SPACING_S:
            self._last_key_frame_request = time.monotonic()
            await self._transport.send_rtcp(RtcpPsfbPacket(RTCP_PSFB_PLI, SERVER_SSRC, self.ssrc))

    def note_sender_report(self, info):
        self._sender_report = (info.ntp_timestamp >> 16) & 0xFFFFFFFF, time.monotonic()

    def take_report(self):
        """None when nothing came since the last one."""
        if self.packets == self._reported_packets:
            return None
        self._reported_packets = self.packets
        stamp, arrival = self._sender_report or (0, time.monotonic())
        statistics = self._statistics
        return RtcpReceiverInfo(self.ssrc, statistics.fraction_lost, statistics.packets_lost,
                                statistics.cycles + statistics.max_seq, statistics.jitter, stamp,
                                int((time.monotonic() - arrival) * 65536))


class Publication:
    """A camera or screen stream. `sources` holds those of "audio", "main" and "small" that it has."""

    def __init__(self, stream_id, display, kind, on_demand_changed):
        self.id, self.display, self.kind = stream_id, display, kind
        self.sources = {}
        self.subscriptions = set()
        self.on_demand_changed = on_demand_changed

    @property
    def announcement(self):
        return {"id": self.id, "display": self.display, "mtype": self.kind}

    def update(self, offered, transport):
        pairs = {"audio": offered.audio and (offered.audio, None), "main": offered.main, "small": offered.small}
        known = {(source.ssrc, source.rtx_ssrc): source for source in self.sources.values()}
        self.sources = {name: known.get(pair) or Source(transport, *pair) for name, pair in pairs.items() if pair}

    def is_needed(self, layer):
        source = self.sources.get(layer)
        return bool(source) and any(source in subscription.needed_sources for subscription in self.subscriptions)

    async def receive(self, packet):
        for name, source in self.sources.items():
            if packet.ssrc in (source.ssrc, source.rtx_ssrc):
                if original := await source.receive(packet):
                    for subscription in list(self.subscriptions):
                        await (subscription.forward_audio(original) if name == "audio"
                               else subscription.forward_video(source, original))
                return
