"""Who belongs to a meeting, and the settings that its chair makes."""

import json
import time
from dataclasses import dataclass, field

from .directory import User
from .tickets import Room

_RING_S = 60
_AGREED, _REFUSED = 1, 2


@dataclass
class _Member:
    user: User
    status: str = "notAnswer"
    call_deadline: int = 0
    applied_at_ms: int = 0
    # The settings that wait for the member to enter the room; None once they have.
    held: list = field(default_factory=list)


class Meeting(Room):
    """Everybody in the directory is invited. A method `on_<type>` serves the message of that type."""

    def __init__(self, access, code, chair, users, texts, name_chair):
        """`name_chair(meeting id, user id)` keeps the meeting server informed, which tells those who join."""
        super().__init__(access, code, chair)
        self._name_chair = name_chair
        name_chair(self.uuid, chair.id)
        self._members = {user.id: _Member(user) for user in users}
        self._texts = {"topic": "", **texts}
        self._rules = {"allowInviteOthers": "on", "allowCallOthers": "on"}
        self._locked_user = ""
        self.over = False

    def ticket(self, user):
        return {**super().ticket(user), **self._texts, "rules": self._rules, "locked_user": self._locked_user}

    def admit(self, user, topic):
        if topic and user is self.chair:
            self._texts["topic"] = topic
        member = self._members[user.id]
        user.meeting, member.status, member.held = self, "online", []
        user.send("admitted", **self.ticket(user))

    def seat(self, user):
        """Makes a member of someone who is not in the directory and has no host."""
        self._members[user.id] = _Member(user, "online", held=None)
        self._publish_members()

    def on_entered(self, user):
        member = self._members[user.id]
        held, member.held = member.held or [], None
        for setting in held:
            user.send_setting(self.code, *setting)
        self._publish_members()

    def on_list_members(self, user):
        user.send("members", members=self._describe(self._members.values()))

    def on_invite(self, user, users=None):
        if self._rules["allowCallOthers"] != "on":
            self._require_chair(user)
        for member in (self._members[user_id] for user_id in users or self._members):
            if member.status == "online":
                continue
            member.status, member.call_deadline = "calling", int(time.time()) + _RING_S
            if not member.user.meeting and not member.user.call and member.user.writer:
                member.user.meeting = self
                member.user.send("invited", **self.ticket(member.user), inviter=user.card())
        self._publish_members()

    def on_setting(self, sender, user, key, value):
        if key != "open_share":
            self._require_chair(sender)
        if key == "everyoneMute":
            for pair in json.loads(value)["meetingConfigs"]:
                self._set(pair["key"], pair["val"])
        elif key == "changeHost":
            self._hand_over(self._members[user])
        else:
            self._set(key, value, user)

    def on_remove(self, sender, user):
        self._require_chair(sender)
        member = self._members[user]
        if member.status == "online":
            self._tell(member, "memberRemoved", "", user)
        else:
            self._uninvite(member)
            self._publish_members()

    def on_apply(self, user):
        self._members[user.id].applied_at_ms = int(time.time() * 1000)
        self.on_list_applicants(self.chair)

    def on_list_applicants(self, user):
        if user is self.chair:
            user.send("applicants", members=self._describe(m for m in self._members.values() if m.applied_at_ms))

    def on_decide(self, user, users, decision):
        self._require_chair(user)
        for member in (self._members[user_id] for user_id in users):
            member.applied_at_ms = 0
            if decision in (_AGREED, _REFUSED):
                member.user.send("decision", agreed=decision == _AGREED)
        self.on_list_applicants(user)

    def on_leave(self, user, code, for_all=False):
        if code != self.code:
            return
        member = self._members[user.id]
        user.meeting, member.applied_at_ms = None, 0
        member.status = "leave" if member.status == "online" else "notAnswer"
        remaining = self._present()
        if not remaining or (for_all and user is self.chair):
            self.over = True
            self._broadcast("meetingEnd")
            for other in self._members.values():
                self._uninvite(other)
            return
        if user is self.chair and not self.over:
            self._hand_over(remaining[0])
        self._publish_members()

    def _require_chair(self, user):
        if user is not self.chair:
            raise PermissionError(f"{user.id} does not chair the meeting")

    def _uninvite(self, member):
        if member.status == "calling":
            member.status = "notAnswer"
            member.user.send("uninvited", code=self.code)

    def _hand_over(self, member):
        if member.status == "online":
            self.chair = member.user
            self._name_chair(self.uuid, self.chair.id)
            self._broadcast("changeHost", member.user.id)

    def _set(self, key, value, user=""):
        if key == "lockMember":
            self._locked_user = user if value == "on" else ""
        if key == "lockMember" or not user:
            self._rules[key] = value
        if key == "sortMember":
            named = {user_id: self._members[user_id] for user_id in value.split(",") if user_id in self._members}
            self._members = named | self._members
        self._broadcast(key, value, user)
        if (key, value) == ("meetingToLive", "on"):
            self._broadcast("meetingLiveUrl", f"https://live.localhost/{self.uuid}")

    def _present(self):
        return [member for member in self._members.values() if member.status == "online"]

    def _broadcast(self, *setting):
        for member in self._present():
            self._tell(member, *setting)

    def _tell(self, member, *setting):
        if member.held is None:
            member.user.send_setting(self.code, *setting)
        else:
            member.held.append(setting)

    def _publish_members(self):
        for member in self._present():
            self.on_list_members(member.user)

    def _describe(self, members):
        now = time.time()
        return [{**member.user.card(), "member_uuid": self.member_uuid(member.user),
                 "status": "notAnswer" if member.status == "calling" and now > member.call_deadline else member.status,
                 "call_deadline": member.call_deadline, "applied_at_ms": member.applied_at_ms}
                for member in members]
