"""The people of the local organisation."""

import json
from dataclasses import dataclass

_PEOPLE = {
    "1001": {"en": ("Lin Yue", "General Office"), "zh": ("林悦", "办公室")},
    "1002": {"en": ("Chen Hao", "Finance Bureau"), "zh": ("陈昊", "财政局")},
    "1003": {"en": ("Wang Fang", "Transport Bureau"), "zh": ("王芳", "交通局")},
    "1004": {"en": ("Zhao Ming", "Water Authority"), "zh": ("赵明", "水务局")},
    "1005": {"en": ("Sun Li", "Education Bureau"), "zh": ("孙丽", "教育局")},
}
ORGANISATION = {"en": "City Government", "zh": "市政府"}
APPS = {language: [{"icon": "icon_notice_line.svg", "name": name, "url": "https://agenda.localhost/"}]
        for language, name in (("en", "Agenda"), ("zh", "会议议程"))}


@dataclass(eq=False)
class User:
    id: str
    name: str
    info: str
    writer: object = None
    # The one meeting or call that the user is busy with.
    meeting: object = None
    call: object = None

    def card(self):
        return {"id": self.id, "name": self.name, "info": self.info}

    def send(self, kind, /, **fields):
        if self.writer:
            self.writer.write(json.dumps({"type": kind, **fields}).encode() + b"\n")

    def send_setting(self, code, key, value="", user=""):
        self.send("setting", code=code, user=user, key=key, value=value)


def users(language):
    return {user_id: User(user_id, *texts[language]) for user_id, texts in _PEOPLE.items()}
