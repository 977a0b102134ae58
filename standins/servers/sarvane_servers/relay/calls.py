"""One-to-one calls."""

import secrets

from .tickets import Room


class Call(Room):
    """Rings from the moment it is made. A method `on_<type>` serves the message of that type."""

    def __init__(self, access, caller, callee, video):
        super().__init__(access, f"call-{secrets.token_hex(6)}", chair=caller)
        self._caller, self._callee = caller, callee
        self._answered = False
        caller.send("calling", **self.ticket(caller), peer=callee.card(), video=video)
        if callee.meeting or callee.call:
            caller.send("failed", code=self.code, status="av_in_meeting" if callee.meeting else "av_in_call")
            return
        caller.call = callee.call = self
        callee.send("ringing", **self.ticket(callee), peer=caller.card(), video=video)

    def on_answer(self, user, code):
        if user is self._callee and code == self.code:
            self._answered = True
            self._caller.send_setting(code, "joinMeeting", user=user.id)

    def on_hang_up(self, user, code, status="refuseCalling"):
        if code != self.code:
            return
        self._caller.call = self._callee.call = None
        other = self._callee if user is self._caller else self._caller
        if self._answered:
            other.send_setting(code, "meetingEnd")
        elif other is self._callee:
            other.send("withdrawn", code=code)
        else:
            other.send("failed", code=code, status=status)
