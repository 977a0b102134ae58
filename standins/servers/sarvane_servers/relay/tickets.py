"""What meetings and calls have in common."""

import uuid


class Room:
    def __init__(self, access, code, chair):
        """`access` holds the meeting server's domain and token."""
        self._access = access
        self.uuid = str(uuid.uuid4())
        self.code = code
        self.chair = chair

    def member_uuid(self, user):
        return str(uuid.uuid5(uuid.UUID(self.uuid), user.id))

    def ticket(self, user):
        return {**self._access, "uuid": self.uuid, "code": self.code, "member_uuid": self.member_uuid(user),
                "self": user.card(), "chair": self.chair.card()}
