"""Follows a member's media session: entering, leaving and talking."""

import time

# A client that rebuilds its media connection is away for a moment without having left.
_ABSENCE_LIMIT_S = 5
_LISTENING_PERIOD_S = 0.5
# In silence the encoder sends almost nothing; speech takes about 2000 bytes a second.
_LEAST_SPEECH_BYTES_PER_S = 600


class Presence:
    def __init__(self, member, detect_talking):
        self._member, self._detect_talking = member, detect_talking
        self._last_seen = None
        self._talking = False
        self._heard_bytes, self._heard_at = 0, 0

    def update(self, publication):
        """`publication` is the member's camera and microphone stream, or None."""
        member, now = self._member, time.monotonic()
        if publication:
            if self._last_seen is None:
                member.state["hasVideo"] = int("main" in publication.sources)
                member.room.enter(member)
            self._last_seen = now
            if self._detect_talking and now - self._heard_at >= _LISTENING_PERIOD_S:
                self._listen(publication.sources.get("audio"), now)
        elif self._last_seen is not None and (not member.link or now - self._last_seen > _ABSENCE_LIMIT_S):
            self._last_seen, self._talking = None, False
            member.room.leave(member)

    def _listen(self, audio, now):
        member, heard = self._member, audio.bytes if audio else 0
        rate = (heard - self._heard_bytes) / (now - self._heard_at)
        self._heard_bytes, self._heard_at = heard, now
        talking = rate >= _LEAST_SPEECH_BYTES_PER_S and not member.state["mute"]
        if talking != self._talking:
            self._talking = talking
            for event in ("talk", "floor") if talking else ("stop_talking",):
                member.room.change(member, event)
