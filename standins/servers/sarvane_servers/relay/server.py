"""The relay, in one process with the meeting and media servers."""

import asyncio
import contextlib
import json
import sys
import time

from ..meeting.server import MeetingServer
from . import directory
from .calls import Call
from .meetings import Meeting

_TURN_S = 5


class RelayServer(MeetingServer):
    """All that host applications need to meet and call one another."""

    def __init__(self, *arguments):
        super().__init__(*arguments)
        self._users = directory.users(self.options.language)
        self._meetings_by_code = {}

    @staticmethod
    def add_options(parser):
        MeetingServer.add_options(parser)
        parser.add_argument("--language", choices=directory.ORGANISATION, default="en", help="of the names")

    async def start(self):
        facts = await super().start()
        self._access = {"domain": facts["domain"], "token": facts["token"]}
        # Nobody logs in, so the socket lies in a folder that only this user can enter.
        path = str(self.folder / "relay")
        await asyncio.start_unix_server(self._serve_host, path)
        return {**facts, "relay": path, "names": {user.id: user.name for user in self._users.values()}}

    def order_whereabouts(self, user):
        """The ids under which the other orders know the user's meeting or call, and the user in it."""
        user = self._users[user]
        room = user.meeting or user.call
        return room and {"meeting": room.uuid, "member": room.member_uuid(user), "code": room.code}

    def order_setting(self, user, code, key, value="", about=""):
        """Hands the user a setting that nobody made."""
        self._users[user].send_setting(code, key, value, about)

    def order_repeat_rules(self, user):
        """Sends the user all of their meeting's rules at once, as a service does after a lost connection."""
        user = self._users[user]
        user.send("rules", **user.meeting.ticket(user))

    def order_add_crowd(self, code, people):
        """Seats members who replay clips, and talk in turns. Each is {"id", "colour", "pitch_hz"}.

        Returns their member ids.
        """
        meeting, members = self._meetings_by_code[code], []
        for turn, person in enumerate(people):
            user = directory.User(person["id"], f"Guest {person['id']}", "")
            meeting.seat(user)
            members.append(meeting.member_uuid(user))
            self.add_replay(meeting.uuid, members[-1], user.id, colour=person["colour"], pitch_hz=person["pitch_hz"],
                            is_talking=lambda turn=turn: time.monotonic() // _TURN_S % len(people) == turn)
        return members

    async def _serve_host(self, reader, writer):
        with contextlib.closing(writer), contextlib.suppress(ConnectionError, ValueError, KeyError):
            user = self._users[json.loads(await reader.readline())["user"]]
            if user.writer:
                return
            user.writer = writer
            try:
                user.send("signed_in")
                async for line in reader:
                    self._take(user, line)
            finally:
                self._sign_out(user)

    def _sign_out(self, user):
        user.writer = None
        if user.meeting:
            user.meeting.on_leave(user, user.meeting.code)
        if user.call:
            user.call.on_hang_up(user, user.call.code)

    def _take(self, user, line):
        try:
            fields = json.loads(line)
            name = "on_" + fields.pop("type")
            # A message that crossed the end of its meeting or call finds nobody.
            for receiver in (self, user.meeting, user.call):
                if hasattr(receiver, name):
                    return getattr(receiver, name)(user, **fields)
        except (PermissionError, LookupError, TypeError, ValueError) as error:
            print(f"relay: refused a message of {user.id}: {error!r}", file=sys.stderr)
        return None

    def on_create(self, user, code):
        if self._running(code):
            raise PermissionError(f"the code {code} is taken")
        language = self.options.language
        texts = {"organisation": directory.ORGANISATION[language], "apps": directory.APPS[language]}
        user.meeting = self._meetings_by_code[code] = Meeting(self._access, code, user, self._users.values(), texts,
                                                              name_chair=self.order_create_meeting)
        user.send("created", **user.meeting.ticket(user))

    def on_join(self, user, code, topic):
        if not self._running(code):
            raise LookupError(f"no meeting has the code {code}")
        self._meetings_by_code[code].admit(user, topic)

    def on_call(self, user, peer, video):
        Call(self._access, user, self._users[peer], video)

    def _running(self, code):
        return code in self._meetings_by_code and not self._meetings_by_code[code].over
