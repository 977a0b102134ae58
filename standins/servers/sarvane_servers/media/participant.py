"""One client in a room: what it publishes, what it subscribes to, and its data channel."""

import asyncio
import base64
import json

from aiortc.rtp import RTCP_PSFB_PLI, RtcpPsfbPacket, RtcpRrPacket, RtcpRtpfbPacket, RtcpSrPacket

from .publication import SERVER_SSRC, Publication
from .sdp import Offer, write_answer
from .signalling import jsep_answer
from .subscription import Subscription
from .transport import Transport

_REPORT_PERIOD_S = 1


class Participant:
    """`room` is the dictionary of participants by id that all of them share."""

    def __init__(self, room, channel, description, dtls_role, on_gone):
        self.id = description["participant"]
        self.channel = channel
        self.transport = Transport(self, dtls_role)
        self.on_closed = on_gone
        self.publications = {}
        self.subscriptions = {}
        self.texts = []
        self.offer = None
        self._room = room
        self._display = str(description.get("display") or "")
        self._compress = bool(description.get("gzipSdp"))
        self._video_default = bool(description.get("recvVideoDefault", True))
        self._video_wanted = {}
        self._hd_feed = None
        self._present = False
        self._answer_version = self._signal_sequence = 0
        self._demand = None
        self._reporter = asyncio.create_task(self._report())
        room[self.id] = self

    async def leave(self):
        del self._room[self.id]
        self._reporter.cancel()
        for stream_id in list(self.publications):
            self._withdraw(stream_id)
        for stream_id in list(self.subscriptions):
            self.unsubscribe(stream_id)
        await self.transport.close()

    async def answer(self, offer_text):
        offer = self.offer = Offer(offer_text)
        transport_lines = await self.transport.accept(offer)
        self._publish(offer.streams)
        self._answer_version += 1
        sdp = write_answer(offer, self._answer_version, transport_lines, self.subscriptions.values())
        return jsep_answer(sdp, self._compress)

    def subscribe(self, stream_id):
        """A stream that has just gone is passed over."""
        publication = next((p for p in self._others_publications() if p.id == stream_id), None)
        if publication and stream_id not in self.subscriptions:
            self.subscriptions[stream_id] = Subscription(publication, self.transport.send_rtp)
            self._select_video()

    def unsubscribe(self, stream_id):
        self._video_wanted.pop(stream_id, None)
        if subscription := self.subscriptions.pop(stream_id, None):
            subscription.close()

    def want_video(self, stream_id, wanted):
        self._video_wanted[stream_id] = wanted
        self._select_video()

    def notify(self, info_type, **members):
        self.channel.request("info", {"type": info_type, **members})

    def signal(self, content):
        self._signal_sequence += 1
        self.transport.send_text(json.dumps({"type": "signal", "content": {"seq": self._signal_sequence, **content}}))

    def state(self):
        return {
            "sid": self.channel.sid, "connected": self.transport.connected, "offer": self.offer and self.offer.text,
            "ice_generations": self.transport.ice_generations, "remote_port": self.transport.remote_port,
            "channel": self.transport.channel and self.transport.channel.label, "texts": self.texts,
            "publications": {
                publication.id: {
                    name: {"packets": source.packets, "bytes": source.bytes, "retransmissions": source.retransmissions}
                    for name, source in publication.sources.items()}
                for publication in self.publications.values()},
            "subscriptions": {
                stream_id: {"layer": s.layer, "video_packets": s.video_packets, "retransmissions": s.retransmissions,
                            "key_frame_requests": s.key_frame_requests}
                for stream_id, s in self.subscriptions.items()}}

    def on_connected(self):
        """Only now do the room and the newcomer hear of each other's streams."""
        self._present = True
        self.notify("iceReady")
        self._announce(self._others_publications())
        for other in self._others():
            other._announce(self.publications.values())

    def on_channel(self):
        self._send_demand()

    def on_text(self, text):
        self.texts.append(str(text))
        try:
            message = json.loads(text)
            if message["type"] == "chatMsg":
                for other in self._others():
                    other.transport.send_text(text)
            elif message["content"]["cmd"] == "hd_video":
                self._hd_feed = message["content"]["feed_id"]
                self._select_video()
        except (ValueError, KeyError, TypeError):
            pass

    async def on_rtp(self, packet):
        for publication in list(self.publications.values()):
            await publication.receive(packet)

    async def on_rtcp(self, packet):
        if isinstance(packet, RtcpSrPacket):
            for source in self._sources():
                if source.ssrc == packet.ssrc:
                    source.note_sender_report(packet.sender_info)
        for subscription in list(self.subscriptions.values()):
            if getattr(packet, "media_ssrc", None) != subscription.video_ssrc:
                continue
            if isinstance(packet, RtcpRtpfbPacket):
                await subscription.retransmit(packet.lost)
            elif isinstance(packet, RtcpPsfbPacket) and packet.fmt == RTCP_PSFB_PLI:
                await subscription.request_key_frame()

    def _others(self):
        return [other for other in self._room.values() if other is not self and other._present]

    def _others_publications(self):
        return [publication for other in self._others() for publication in other.publications.values()]

    def _sources(self):
        return [source for publication in self.publications.values() for source in publication.sources.values()]

    def _announce(self, publications):
        if publications:
            self.notify("newStream", streams=[publication.announcement for publication in publications])

    def _publish(self, streams):
        # A client names its screen at random; the room knows it by its owner.
        offered = {("screen-" if stream.kind == "screen" else "") + self.id: stream for stream in streams}
        for stream_id in self.publications.keys() - offered.keys():
            self._withdraw(stream_id)
        added = []
        for stream_id, stream in offered.items():
            if stream_id not in self.publications:
                display = base64.b64encode(self._display.encode()).decode() if stream.kind == "screen" else self._display
                self.publications[stream_id] = Publication(stream_id, display, stream.kind, self._send_demand)
                added.append(self.publications[stream_id])
            self.publications[stream_id].update(stream, self.transport)
        for other in self._others() if self._present else []:
            other._announce(added)
        self._send_demand()

    def _withdraw(self, stream_id):
        del self.publications[stream_id]
        for other in self._others() if self._present else []:
            other.unsubscribe(stream_id)
            other.notify("removeStream", stream=stream_id)

    def _select_video(self):
        for stream_id, subscription in self.subscriptions.items():
            subscription.select(self._video_wanted.get(stream_id, self._video_default), stream_id == self._hd_feed)

    def _send_demand(self):
        """Tells the client which of its layers anybody watches, so that it need not encode the others."""
        camera, screen = self.publications.get(self.id), self.publications.get("screen-" + self.id)
        demand = {"main": bool(camera) and camera.is_needed("main"), "small": bool(camera) and camera.is_needed("small"),
                  "screen": bool(screen) and screen.is_needed("main")}
        if self.transport.channel and demand != self._demand:
            self._demand = demand
            self.signal({"cmd": "sub_video", **demand})

    async def _report(self):
        while True:
            await asyncio.sleep(_REPORT_PERIOD_S)
            if reports := [report for source in self._sources() if (report := source.take_report())]:
                await self.transport.send_rtcp(RtcpRrPacket(SERVER_SSRC, reports))
