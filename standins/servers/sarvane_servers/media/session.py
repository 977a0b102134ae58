"""Answers the requests of one registered client."""

import asyncio

from .participant import Participant
from .signalling import Channel, Refusal, response_to

_RESUME_LIMIT_S = 30


class Session:
    def __init__(self, server, member):
        self.member = member
        self.channel = Channel()
        self.participant = None
        self._server = server
        self._responses = {}
        self._expiry = self._ending = None
        self._ended = False

    def attach(self, socket):
        self.channel.socket = socket
        if self._expiry:
            self._expiry.cancel()

    def detach(self, socket):
        if socket is self.channel.socket:
            self._expiry = asyncio.get_running_loop().call_later(_RESUME_LIMIT_S, self._end_soon)

    async def end(self):
        """The socket stays open, as it is the client's to close."""
        self._ended = True
        self._server.sessions.pop(self.channel.sid, None)
        if participant := self.participant:
            self.participant = None
            await participant.leave()

    async def respond(self, request):
        """A repeated request gets the first one's response and has no further effect."""
        key, sid = str(request.get("requestId")), self.channel.sid
        if key not in self._responses:
            try:
                self._responses[key] = response_to(request, sid, await self._handle(request))
            except Refusal as refusal:
                self._responses[key] = response_to(request, sid, code=refusal.code, reason=str(refusal))
            except (AttributeError, KeyError, TypeError, ValueError) as error:
                self._responses[key] = response_to(request, sid, code=400, reason=repr(error))
        return self._responses[key]

    def _end_soon(self):
        self._ending = asyncio.create_task(self.end())

    async def _handle(self, request):
        kind, body = request["messageType"], request["body"]
        if kind == "hangup":
            return await self.end()
        if kind == "create" and not self._ended:
            return await self._create(body)
        if not (participant := self.participant):
            raise Refusal(404, "no such session")
        result = {}
        if kind == "info":
            await self._inform(body)
        elif kind in ("subscribe", "unsubscribe"):
            result["streams"] = body.get("streams", [])
            for stream_id in result["streams"]:
                (participant.subscribe if kind == "subscribe" else participant.unsubscribe)(stream_id)
        elif kind == "modify" and "video" in body:
            participant.want_video(body["stream"], bool(body["video"]))
        if "jsep" in body:
            result["jsep"] = await participant.answer(body["jsep"]["sdp"])
        return result

    async def _create(self, body):
        if self.participant:
            return
        if body["participant"] != self.member:
            raise Refusal(403, "the participant is not the member who registered")
        room = self._server.rooms.setdefault(str(body["room"]), {})
        if earlier := room.get(self.member):
            await self._server.sessions[earlier.channel.sid].end()
        if len(room) >= self._server.room_capacity:
            raise Refusal(432, "the room is full")
        self.participant = Participant(room, self.channel, body, self._server.dtls_role, self._end_soon)

    async def _inform(self, body):
        if body["type"] == "attach":
            self.channel.repeat_unanswered()
        elif body["type"] == "candidate" and isinstance(body["candidate"], dict):
            await self.participant.transport.add_candidate(body["candidate"]["candidate"])
