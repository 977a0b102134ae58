"""Who is in a meeting, and what the others are told."""

EVENTS = {"ring": 0, "online": 1, "offline": 2, "mute": 3, "unmute": 4, "talk": 5, "stop_talking": 6, "floor": 7,
          "vmute": 8, "vunmute": 9, "kick": 10, "add": 20, "delete": 21, "lists": 22, "end": 25}

_STATE_CHANGES = {
    "ring": {"ringing": 1}, "online": {"online": 1, "ringing": 0}, "offline": {"online": 0, "mute": 0, "vmute": 0},
    "mute": {"mute": 1}, "unmute": {"mute": 0}, "vmute": {"vmute": 1}, "vunmute": {"vmute": 0}}


class Member:
    """`link` is the client's websocket, or None for a member that exists only by order."""

    def __init__(self, room, key, user, fields=None):
        self.room, self.key, self.user = room, key, user
        self.fields = fields or {}
        self.state = {"hasVideo": 1, "extension": 0, "ringing": 0, "cellphone": 0, "online": 0, "mute": 0, "vmute": 0,
                      "callType": 0}
        self.link = None
        self.listed = False

    def description(self):
        return {"memberUUID": self.key, "memberType": 1, "appointmentId": self.room.appointment, "empId": self.user,
                "displayName": self.user, **self.fields, "callState": dict(self.state)}


class Room:
    def __init__(self, uuid, appointment, master):
        self.uuid, self.appointment, self.master = uuid, appointment, master
        self.members = {}

    def member(self, key, user):
        return self.members.setdefault(key, Member(self, key, user))

    def lists(self, members):
        descriptions = [member.description() for member in members]
        return {"memberList": [entry for entry in descriptions if entry["memberType"] != 2],
                "roomList": [entry for entry in descriptions if entry["memberType"] == 2]}

    def lists_for(self, asker):
        """Whoever still looks at the pre-join dialog, or lets a call ring, is known only to themselves."""
        return self.lists(member for member in self.members.values() if member.listed or member is asker)

    def add(self, member):
        member.listed = True
        self.tell("add", self.lists([member]), skip=member)

    def enter(self, member):
        self.add(member)
        self.change(member, "online")

    def leave(self, member):
        member.listed = False
        self.change(member, "offline")
        self.tell("delete", self.lists([member]), skip=member)

    def change(self, member, event):
        member.state.update(_STATE_CHANGES.get(event, {}))
        self.tell(event, {"memberUUID": member.key, "callState": dict(member.state)})

    def tell(self, event, body, skip=None):
        for member in self.members.values():
            if member.link and member is not skip:
                member.link.send({"data": {"topic": "meeting", "body": {"eventId": EVENTS[event], **body}}})
