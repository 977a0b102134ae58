"""The bundled path to one client, on aioice and aiortc.

aiortc's own peer connection speaks unified plan only and cannot restart ICE, so this module joins its
transport classes itself, through the underscored methods by which they call one another.
"""

import asyncio
import contextlib
import ipaddress

import aioice
from aiortc import RTCCertificate, RTCDtlsFingerprint, RTCDtlsParameters, RTCDtlsTransport, RTCSctpTransport
from aiortc.rtp import RtcpPacket, RtpPacket

from ..serving import HOST
from .sdp import SCTP_PORT, VP8


class _LoopbackIce(aioice.Connection):
    def __init__(self, offer, deliver):
        super().__init__(ice_controlling=False)
        self.remote_username, self.remote_password = offer.ufrag, offer.password
        self._deliver = deliver

    async def get_component_candidates(self, component, addresses, timeout=5):
        return await super().get_component_candidates(component, [HOST], timeout)

    def data_received(self, data, component):
        if data:
            self._deliver(data)

    @property
    def remote_candidate(self):
        return next((pair.remote_candidate for pair in self._nominated.values()), None)


class _Link:
    """What DTLS takes for its ICE transport. It outlives each generation of ICE."""

    role = "controlled"

    def __init__(self):
        self.inbox = asyncio.Queue()
        self.ice = None

    async def _recv(self):
        return await self.inbox.get()

    async def _send(self, data):
        with contextlib.suppress(ConnectionError):
            await self.ice.send(data)


class _Dtls(RTCDtlsTransport):
    def __init__(self, link, on_rtp, on_rtcp):
        super().__init__(link, [RTCCertificate.generateCertificate()])
        self._on_rtp, self._on_rtcp = on_rtp, on_rtcp

    async def _handle_rtp_data(self, data, arrival_time_ms):
        with contextlib.suppress(ValueError):
            await self._on_rtp(RtpPacket.parse(data))

    async def _handle_rtcp_data(self, data):
        with contextlib.suppress(ValueError):
            for packet in RtcpPacket.parse(data):
                await self._on_rtcp(packet)


class _Loss:
    """Loses every nth video packet, but no retransmission; 0 loses none."""

    def __init__(self, every=0):
        self._every, self._count = every, 0

    def takes(self, packet):
        if not self._every or packet.payload_type != VP8:
            return False
        self._count += 1
        return self._count % self._every == 0


class Transport:
    """`listener` has on_connected, on_closed, on_channel, on_text, and the coroutines on_rtp and on_rtcp."""

    def __init__(self, listener, dtls_role):
        self._listener = listener
        self._link = _Link()
        self._dtls = _Dtls(self._link, self._receive_rtp, listener.on_rtcp)
        self._dtls._set_role(dtls_role)
        self._dtls.on("statechange", self._dtls_changed)
        self._setup = "active" if dtls_role == "client" else "passive"
        self._sctp = RTCSctpTransport(self._dtls, SCTP_PORT)
        self._sctp.on("datachannel", self._channel_opened)
        self._ice = None
        self._ice_lines = []
        self._tasks = []
        self.channel = None
        self.ice_generations = 0
        self.lose_video()

    @property
    def connected(self):
        return self._dtls.state == "connected"

    @property
    def remote_port(self):
        candidate = self._link.ice and self._link.ice.remote_candidate
        return candidate and candidate.port

    def lose_video(self, inbound=0, outbound=0):
        self._inbound_loss, self._outbound_loss = _Loss(inbound), _Loss(outbound)

    async def accept(self, offer):
        """Returns the transport lines of the answer. A changed ufrag restarts ICE and keeps DTLS."""
        if not self._ice or self._ice.remote_username != offer.ufrag:
            await self._start_ice(offer)
        fingerprint = self._dtls.getLocalParameters().fingerprints[0]
        return [*self._ice_lines, f"a=fingerprint:{fingerprint.algorithm} {fingerprint.value}",
                f"a=setup:{self._setup}"]

    async def add_candidate(self, text):
        """Anything but a loopback address is left out; a check that comes from it is still answered."""
        with contextlib.suppress(ValueError):
            candidate = aioice.Candidate.from_sdp(text.partition(":")[2])
            if self._ice and ipaddress.ip_address(candidate.host).is_loopback:
                await self._ice.add_remote_candidate(candidate)

    async def cut(self):
        """Closes the sockets without a word, as a failing network would."""
        for ice in {self._ice, self._link.ice} - {None}:
            await ice.close()

    async def close(self):
        for task in self._tasks:
            task.cancel()
        self._dtls.remove_all_listeners()
        if self._dtls._data_receiver:
            await self._sctp.stop()
        await self._dtls.stop()
        await self.cut()

    async def send_rtp(self, packet):
        if self.connected and not self._outbound_loss.takes(packet):
            await self._dtls._send_rtp(packet.serialize())

    async def send_rtcp(self, packet):
        if self.connected:
            await self._dtls._send_rtp(bytes(packet))

    def send_text(self, text):
        if self.channel and self.channel.readyState == "open":
            self.channel.send(text)

    async def _start_ice(self, offer):
        if self._ice and self._ice is not self._link.ice:
            await self._ice.close()
        ice = self._ice = _LoopbackIce(offer, self._link.inbox.put_nowait)
        await ice.gather_candidates()
        self.ice_generations += 1
        self._ice_lines = [f"a=ice-ufrag:{ice.local_username}", f"a=ice-pwd:{ice.local_password}",
                           *(f"a=candidate:{candidate.to_sdp()}" for candidate in ice.local_candidates),
                           "a=end-of-candidates"]
        self._tasks.append(asyncio.create_task(self._connect(ice, offer)))

    async def _connect(self, ice, offer):
        try:
            await ice.connect()
        except ConnectionError:
            return
        previous, self._link.ice = self._link.ice, ice
        if previous:
            await previous.close()
            return
        await self._dtls.start(RTCDtlsParameters([RTCDtlsFingerprint("sha-256", offer.fingerprint)]))
        if self.connected:
            await self._sctp.start(self._sctp.getCapabilities(), SCTP_PORT)

    async def _receive_rtp(self, packet):
        if not self._inbound_loss.takes(packet):
            await self._listener.on_rtp(packet)

    def _dtls_changed(self):
        if self.connected:
            self._listener.on_connected()
        elif self._dtls.state == "closed":
            self._listener.on_closed()

    def _channel_opened(self, channel):
        self.channel = channel
        channel.on("message", self._listener.on_text)
        self._listener.on_channel()
