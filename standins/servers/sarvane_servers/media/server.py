"""The websocket side of the media server, and the orders that tests give it."""

import contextlib
import json

import websockets

from ..serving import HOST, Server
from .inspection import inspect, mirror
from .session import Session
from .signalling import response_to


class MediaServer(Server):
    """Forwards audio, video and chat between the clients of a room."""

    def __init__(self, *arguments):
        super().__init__(*arguments)
        self.sessions = {}
        self.rooms = {}
        self.room_capacity = 100
        self.dtls_role = "client"
        self._listener = None
        self._received = []
        self._scripts = []
        self._held = []

    def admit(self, registration):
        """Decides on the body of a register request. A meeting server replaces this to check the token."""
        return True

    async def start(self):
        self._listener = await websockets.serve(self._serve, HOST, 0, ssl=self.tls_context(), compression=None,
                                                ping_interval=None, close_timeout=1)
        port = self._listener.sockets[0].getsockname()[1]
        return {"port": port, "url": f"wss://{HOST}:{port}/"}

    async def stop(self):
        for session in list(self.sessions.values()):
            await session.end()
        if self._listener:
            self._listener.close()

    def order_media_state(self):
        """By participant id; see Participant.state."""
        return {name: member.state() for room in self.rooms.values() for name, member in room.items()}

    def order_media_received(self, participant=None):
        """Every signalling message so far, responses included; of one member when it is named."""
        return [message for member, message in self._received if participant in (None, member)]

    async def order_media_inspect(self, participant, screen=False, hd=False, limit_s=40):
        """Decodes a stream here: {"width", "height", "color", "moving", "tone", "peak"}."""
        publications = self._find(participant).publications
        return await inspect(publications["screen-" + participant if screen else participant], hd, limit_s)

    def order_media_mirror(self, participant, port, audio_port=None, hd=False):
        mirror(self._find(participant).publications[participant], port, audio_port or port, hd)

    def order_media_notify(self, participant, body):
        """Sends an info request, such as {"type": "netGrade", "stream": ..., "grade": 2}."""
        self._find(participant).channel.request("info", body)

    def order_media_signal(self, participant, content):
        """Sends a data-channel signal, with the next "seq" unless `content` has its own."""
        self._find(participant).signal(content)

    async def order_media_hangup(self, participant, cause_code, cause=""):
        channel = self._find(participant).channel
        channel.request("hangup", {"causeCode": cause_code, "cause": cause})
        await self.sessions[channel.sid].end()

    def order_media_drop_socket(self, participant):
        """The session waits to be resumed."""
        self._find(participant).channel.socket.transport.abort()

    async def order_media_cut_path(self, participant):
        """Nothing passes until the client restarts ICE."""
        await self._find(participant).transport.cut()

    def order_media_lose_video(self, participant, inbound=0, outbound=0):
        """Loses every nth video packet from, or to, the participant."""
        self._find(participant).transport.lose_video(inbound, outbound)

    def order_media_script(self, message_type, code=None, times=1):
        """Refuses the next requests of a type with `code`; without one, holds their responses back."""
        self._scripts += [(message_type, code)] * times

    def order_media_release(self):
        """Sends the responses that were held back."""
        while self._held:
            channel, response = self._held.pop(0)
            channel.send(response)

    def order_media_configure(self, room_capacity=None, dtls_role=None):
        """For participants still to come. The role is "client" or "server"."""
        self.room_capacity = self.room_capacity if room_capacity is None else room_capacity
        self.dtls_role = dtls_role or self.dtls_role

    def _find(self, participant):
        for room in self.rooms.values():
            if participant in room:
                return room[participant]
        raise LookupError(f"{participant} is in no room")

    async def _serve(self, socket):
        session = None
        try:
            with contextlib.suppress(websockets.ConnectionClosed):
                async for text in socket:
                    session = await self._receive(socket, session, text)
        finally:
            if session:
                session.detach(socket)

    async def _receive(self, socket, session, text):
        """Returns the session that the socket has afterwards."""
        try:
            message = json.loads(text)
        except ValueError:
            return session
        if not isinstance(message, dict) or not isinstance(message.get("body"), dict):
            return session
        self._received.append((session.member if session else message["body"].get("memberUuid"), message))
        if message.get("topic") == "ws_meeting":
            return await self._register(socket, message) or session
        if session and message.get("response"):
            session.channel.note_response(message)
        elif session:
            await self._respond(session, message)
        return session

    def _take_script(self, message):
        script = next((script for script in self._scripts if script[0] == message.get("messageType")), None)
        if script:
            self._scripts.remove(script)
        return script

    async def _register(self, socket, request):
        body, script = request["body"], self._take_script(request)
        member = body.get("memberUuid")
        refusal = script and script[1] or (None if isinstance(member, str) and self.admit(body) else 401)
        if refusal:
            await socket.send(json.dumps(response_to(request, "", code=refusal, reason="not admitted")))
            return None
        session = self.sessions.get(str(body.get("sid")))
        if not session or session.member != member:
            session = Session(self, member)
            self.sessions[session.channel.sid] = session
        session.attach(socket)
        self._deliver(session.channel, response_to(request, session.channel.sid), hold=script)
        return session

    async def _respond(self, session, request):
        script = self._take_script(request)
        if script and script[1]:
            session.channel.send(response_to(request, session.channel.sid, code=script[1], reason="scripted"))
        else:
            self._deliver(session.channel, await session.respond(request), hold=script)

    def _deliver(self, channel, response, hold):
        if hold:
            self._held.append((channel, response))
        else:
            channel.send(response)
