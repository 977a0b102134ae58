"""Reads a client's Plan B offer and writes the answer."""

import re
from dataclasses import dataclass

OPUS, VP8, RTX = 111, 96, 97
SCTP_PORT = 5000

_SECTIONS = {
    "audio": (f"UDP/TLS/RTP/SAVPF {OPUS}", [
        "a=sendrecv", "a=rtcp-mux", f"a=rtpmap:{OPUS} opus/48000/2", f"a=fmtp:{OPUS} minptime=10;useinbandfec=1"]),
    "video": (f"UDP/TLS/RTP/SAVPF {VP8} {RTX}", [
        "a=sendrecv", "a=rtcp-mux", f"a=rtpmap:{VP8} VP8/90000", f"a=rtcp-fb:{VP8} nack",
        f"a=rtcp-fb:{VP8} nack pli", f"a=rtpmap:{RTX} rtx/90000", f"a=fmtp:{RTX} apt={VP8}"]),
    "application": ("UDP/DTLS/SCTP webrtc-datachannel", [f"a=sctp-port:{SCTP_PORT}"]),
}


@dataclass(frozen=True)
class OfferedStream:
    """`main` and `small` are (SSRC, retransmission SSRC) pairs or None."""

    kind: str
    audio: int
    main: tuple
    small: tuple


class Offer:
    """Raises ValueError for a text that is no usable offer."""

    def __init__(self, text):
        self.text = text
        self.ufrag = self._one(r"a=ice-ufrag:(\S+)")
        self.password = self._one(r"a=ice-pwd:(\S+)")
        self.fingerprint = self._one(r"a=fingerprint:sha-256 (\S+)")
        self._bodies = {body.split()[0]: body for body in re.split(r"^m=(?=\S)", text, flags=re.M)[1:]}
        if not self._bodies or not self._bodies.keys() <= _SECTIONS.keys():
            raise ValueError("the offer has no media sections, or unknown ones")
        self.mids = {kind: self._one(r"a=mid:(\S+)", body) for kind, body in self._bodies.items()}
        self.streams = [self._stream(kind, name) for kind, name in self._all(r"a=pelmor: (\S+) (\S+)")]

    def _all(self, pattern, text=None):
        return re.findall("^" + pattern, self.text if text is None else text, flags=re.M)

    def _one(self, pattern, text=None):
        if not (found := self._all(pattern, text)):
            raise ValueError(f"the offer lacks {pattern}")
        return found[0]

    def _ssrcs(self, section, name):
        pattern = rf"a=ssrc:(\d+) msid:{re.escape(name)}\s"
        return [int(ssrc) for ssrc in self._all(pattern, self._bodies.get(section, ""))]

    def _groups(self, semantics):
        return {int(first): int(second) for first, second in self._all(rf"a=ssrc-group:{semantics} (\d+) (\d+)")}

    def _stream(self, kind, name):
        rtx_of, main_of = self._groups("FID"), self._groups("SIM")
        pairs = [(ssrc, rtx_of[ssrc]) for ssrc in self._ssrcs("video", name) if ssrc in rtx_of]
        main = next((pair for pair in pairs if pair[0] not in main_of), None)
        small = next((pair for pair in pairs if main and main_of.get(pair[0]) == main[0]), None)
        return OfferedStream(kind, next(iter(self._ssrcs("audio", name)), None), main,
                             None if kind == "screen" else small)


def _source_lines(section, subscription):
    def source(ssrc, suffix):
        name = subscription.stream_id
        return [f"a=ssrc:{ssrc} cname:{name}", f"a=ssrc:{ssrc} msid:{name} {name}{suffix}"]

    if section == "audio" and subscription.has_audio:
        return source(subscription.audio_ssrc, "a")
    # Even a stream without a camera lists video: its track is how a client learns of the subscription.
    if section == "video":
        pair = subscription.video_ssrc, subscription.rtx_ssrc
        return ["a=ssrc-group:FID %d %d" % pair, *source(pair[0], "v"), *source(pair[1], "v")]
    return []


def write_answer(offer, version, transport_lines, subscriptions):
    lines = ["v=0", f"o=- 1 {version} IN IP4 127.0.0.1", "s=-", "t=0 0",
             "a=group:BUNDLE " + " ".join(offer.mids.values()), "a=msid-semantic: WMS *"]
    for section, mid in offer.mids.items():
        protocol, attributes = _SECTIONS[section]
        lines += [f"m={section} 9 {protocol}", "c=IN IP4 0.0.0.0", f"a=mid:{mid}", *transport_lines, *attributes]
        for subscription in subscriptions:
            lines += _source_lines(section, subscription)
    return "".join(line + "\r\n" for line in lines)
