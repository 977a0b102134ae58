"""The envelopes of the media signalling, and their delivery across reconnections."""

import asyncio
import base64
import contextlib
import gzip
import json
import time
import uuid

import websockets


class Refusal(Exception):
    """Answers a request with a code other than 200, which ends the client's session."""

    def __init__(self, code, reason):
        super().__init__(reason)
        self.code = code


def jsep_answer(sdp, compressed):
    if not compressed:
        return {"type": "answer", "sdp": sdp}
    text = sdp.encode()
    return {"type": "answer", "gzip": True, "sdp": base64.b64encode(gzip.compress(text)).decode(), "sdpLen": len(text)}


def _envelope(sid, message_type, request_id, body):
    return {"topic": "media", "messageType": message_type, "requestId": request_id, "version": "1.0",
            "messageId": str(uuid.uuid4()), "bornTime": int(time.time()), "from": {"sessionId": "system"},
            "to": {"sessionId": sid}, "body": {"sid": sid, **body}}


def response_to(request, sid, body=None, code=200, reason=""):
    return {**_envelope(sid, request.get("messageType"), request.get("requestId"), body or {}),
            "topic": request.get("topic"), "response": True, "responseCode": code, "responseMsg": reason}


class Channel:
    """One session's signalling, in order, on whichever websocket registered for it last."""

    def __init__(self):
        self.sid = uuid.uuid4().hex
        self.socket = None
        self._outbox = []
        self._writer = None
        self._unanswered = {}

    def send(self, message):
        self._outbox.append(message)
        if not self._writer or self._writer.done():
            self._writer = asyncio.create_task(self._write())

    def request(self, message_type, body):
        message = _envelope(self.sid, message_type, str(uuid.uuid4()), body)
        self._unanswered[message["requestId"]] = message
        self.send(message)

    def note_response(self, response):
        self._unanswered.pop(str(response.get("requestId")), None)

    def repeat_unanswered(self):
        for message in self._unanswered.values():
            self.send(message)

    async def _write(self):
        while self._outbox:
            with contextlib.suppress(websockets.ConnectionClosed):
                await self.socket.send(json.dumps(self._outbox.pop(0), separators=(",", ":")))
