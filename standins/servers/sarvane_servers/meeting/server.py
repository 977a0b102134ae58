"""The meeting signalling, and the orders that tests give it."""

import asyncio
import collections
import contextlib
import http
import json
import secrets

import websockets

from .. import web
from ..media import MediaServer
from ..media.replay import Replay
from ..serving import HOST
from . import probe
from .link import Link
from .presence import Presence
from .room import Room

_PATH = "/nimbrameeting/websocket/channelwithauth"
_WATCH_PERIOD_S = 0.05
_MOST_REMEMBERED = 20000
_SWITCH_EVENTS = {"mute": ("unmute", "mute"), "vmute": ("vunmute", "vmute")}


def _patched(value, patch):
    """A JSON merge patch: None removes a member."""
    if not isinstance(patch, dict):
        return patch
    value = dict(value) if isinstance(value, dict) else {}
    for key, change in patch.items():
        if change is None:
            value.pop(key, None)
        else:
            value[key] = _patched(value.get(key), change)
    return value


class MeetingServer(MediaServer):
    """Keeps meetings for any number of clients. A meeting begins when its first member asks for it."""

    def __init__(self, *arguments):
        super().__init__(*arguments)
        self._token = secrets.token_hex(16)
        self._meetings = {}
        self._members = {}
        self._presences = {}
        self._links = {}
        self._requests = collections.deque(maxlen=_MOST_REMEMBERED)
        self._records = collections.deque(maxlen=_MOST_REMEMBERED)
        self._answer_scripts = []
        self._refusing = False

    @staticmethod
    def add_options(parser):
        parser.add_argument("--detect-talking", action="store_true",
                            help="tell the room who talks, judging by the audio that arrives")

    def admit(self, registration):
        return registration.get("token") == self._token

    async def start(self):
        self._media_url = (await super().start())["url"]
        self._ice_servers = await probe.listen()
        self._log_port = web.listen(self._store_record, self.tls_context())
        listener = await websockets.serve(self._serve_link, HOST, 0, ssl=self.tls_context(), ping_interval=None,
                                          compression=None, close_timeout=1, process_request=self._check_request)
        self._watcher = asyncio.create_task(self._watch_media())
        port = listener.sockets[0].getsockname()[1]
        return {"port": port, "domain": f"{HOST}:{port}", "token": self._token, "media_url": self._media_url,
                "ice_servers": self._ice_servers}

    def order_create_meeting(self, meeting, master):
        """Only needed to name another host than the first member."""
        self._room(meeting, master).master = master

    def order_members(self, meeting):
        """The call state of everyone who is in the meeting, by member id."""
        room = self._meetings.get(meeting)
        return {key: member.state for key, member in room.members.items() if member.listed} if room else {}

    def order_add_members(self, meeting, members, online=True):
        """Adds members without a client. Each is an id, or a participant object with at least "memberUUID"."""
        for entry in members:
            fields = entry if isinstance(entry, dict) else {"memberUUID": entry}
            member = self._member(meeting, fields["memberUUID"], fields.get("empId", fields["memberUUID"]))
            member.fields = fields
            member.state.update(fields.get("callState", {}))
            (member.room.enter if online else member.room.add)(member)

    def order_member_event(self, member, event):
        """`event` is one of room.EVENTS that is about a single member, or "leave"."""
        member = self._members[member]
        member.room.leave(member) if event == "leave" else member.room.change(member, event)

    def order_end_meeting(self, meeting):
        self._meetings[meeting].tell("end", {})

    def order_send(self, member, messages):
        """Texts go out as they are, anything else as JSON."""
        for message in messages:
            self._links[member].send(message)

    def order_script(self, message_type, patch=None, times=1):
        """Merges `patch` into the next answers of a type. Without one the requests are ignored."""
        self._answer_scripts += [(message_type, patch)] * times

    def order_drop(self, member, refuse=False):
        """Cuts the member's signalling. With `refuse`, nobody can connect until `accept`."""
        self._refusing = refuse
        self._links[member].socket.transport.abort()

    def order_accept(self):
        self._refusing = False

    def order_received(self, member, message_type=None):
        return [request for key, request in self._requests
                if key == member and message_type in (None, request.get("messageType"))]

    def order_records(self, value=None):
        """The monitoring records that reached the log store."""
        return [record for record in list(self._records) if value in (None, record.get("value"))]

    def add_replay(self, meeting, key, user, **clips):
        """Adds a member without a client whose camera and microphone play clips; see Replay."""
        member = self._member(meeting, key, user)
        self._presences[member] = Presence(member, self.options.detect_talking)
        Replay(self.rooms.setdefault(meeting, {}), key, user, **clips)

    def _store_record(self, request):
        self._records.append(request.query)
        return web.Response()

    def _room(self, meeting, master):
        return self._meetings.setdefault(meeting, Room(meeting, len(self._meetings) + 1, master))

    def _member(self, meeting, key, user):
        self._members[key] = self._room(meeting, user).member(key, user)
        return self._members[key]

    async def _watch_media(self):
        while True:
            await asyncio.sleep(_WATCH_PERIOD_S)
            for member, presence in self._presences.items():
                participant = self.rooms.get(member.room.uuid, {}).get(member.key)
                presence.update(participant and participant.publications.get(member.key))

    async def _check_request(self, path, _headers):
        if self._refusing or path != _PATH:
            return http.HTTPStatus.SERVICE_UNAVAILABLE if self._refusing else http.HTTPStatus.NOT_FOUND, [], b""
        return None

    async def _serve_link(self, socket):
        link = Link(socket)
        try:
            with contextlib.suppress(websockets.ConnectionClosed):
                async for text in socket:
                    with contextlib.suppress(ValueError, KeyError, TypeError):
                        self._read_request(link, json.loads(text))
        finally:
            link.close()
            for member in self._presences:
                if member.link is link:
                    member.link = None

    def _read_request(self, link, request):
        kind = request["messageType"]
        self._requests.append((request["from"]["sessionId"], request))
        script = next((script for script in self._answer_scripts if script[0] == kind), None)
        if script:
            self._answer_scripts.remove(script)
        if kind == "info" or (script and script[1] is None):
            return
        answer = {"topic": request["topic"], "messageType": kind, "requestId": request["requestId"],
                  "response": True, "responseCode": 200, "responseMsg": ""}
        try:
            answer.update(self._handle(link, kind, request))
        except PermissionError as refusal:
            answer.update(responseCode=401, responseMsg=str(refusal))
        except (KeyError, TypeError) as error:
            answer.update(responseCode=400, responseMsg=repr(error))
        link.send(_patched(answer, script[1]) if script else answer)

    def _handle(self, link, kind, request):
        body = request["body"]
        if kind == "register_getconfig":
            return self._register_link(link, request["from"]["sessionId"], body)
        if not link.key:
            raise PermissionError("not registered")
        if kind == "meetinginfo":
            return self._describe_meeting(link, body)

        asker = self._members[link.key]
        room = asker.room
        if kind == "memberlist":
            return {"data": {"body": room.lists_for(asker)}}
        if kind == "hangupall":
            room.tell("end", {}, skip=asker)
        elif kind == "hangup":
            room.change(room.members[body["memberUuid"]], "kick")
        else:
            room.change(room.members[body["memberUuid"]], _SWITCH_EVENTS[kind][bool(body["status"])])
        return {}

    def _register_link(self, link, key, body):
        if not self.admit(body):
            raise PermissionError("wrong token")
        link.key = key
        self._links[key] = link
        if key in self._members:
            self._members[key].link = link
        # Clients join project and endpoint with a dot, which makes these two the loopback address.
        project, endpoint = f"{HOST}:{self._log_port}".split(".", 1)
        return {"body": {"rlxInfo": {"project": project, "logServiceEndpoint": endpoint, "logstore": "client_info"},
                         "clientConfig": {}, "iceserverList": self._ice_servers}}

    def _describe_meeting(self, link, body):
        if earlier := self._members.get(link.key):
            earlier.link = None
        member = self._member(body["meetingUuid"], link.key, body["userId"])
        # Whoever joins anew brings their own mutes, however their last client ended.
        if member.listed:
            member.room.leave(member)
        member.link = link
        self._presences[member] = Presence(member, self.options.detect_talking)
        room = member.room
        return {"data": {"masterUserId": room.master, "appointmentId": room.appointment, "roomid": room.uuid,
                         "rtcZone": "local", "rtcserverWsUrl": self._media_url, "iceServers": [],
                         "memberInfo": member.description()}}
