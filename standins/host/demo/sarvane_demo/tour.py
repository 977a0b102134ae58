"""One launcher process does a real job with each of the eleven libraries, and someone else checks it."""

import hashlib
import random
import secrets
from pathlib import Path

from . import bindings, meeting
from .client import BIN_FOLDER
from .people import COLLEAGUES, USER
from .processes import Failure, expect
from .stage import Stage

_TENANT = "42"
_WORD = "机密"
# A caller tries eleven ports in a row, so they lie below those that the system hands out to other programs.
_BUS_PORTS = range(31000, 32700, 11)


class Tour:
    """Each stop returns its line, or raises Failure."""

    def __init__(self, stage, screenshot):
        self._stage, self._screenshot = stage, screenshot
        self._loader_log = stage.folder / "bindings"
        self._host = stage.sign_in(USER, HOME=str(stage.folder), **bindings.logging_to(self._loader_log))
        self._bus = {"port": random.choice(_BUS_PORTS), "peer_id": secrets.token_hex(16)}
        self._place = None

    def call_other_process(self, library):
        centre = self._stage.start("key-centre")
        centre.order("serve_key_centre", bus=self._bus)
        expect("the process that answered", self._host.order(library, bus=self._bus)["process"], centre.pid)
        return f"called process {centre.pid} over the bus"

    def encrypt_message(self, library):
        message = "The meeting moves to room 204."
        found = self._host.order(library, bus=self._bus, user=USER.id, tenant=_TENANT, conversation="tour",
                                 message=message)
        sealed = bytes.fromhex(found["sealed"])
        expect("the plaintext is in the ciphertext", message.encode() in sealed, False)
        expect("the decrypted message", found["opened"], message)
        return f"activated at that process's key centre; sealed {len(message)} bytes into {len(sealed)} and opened them"

    def load_extensions(self, library):
        expect("the navigator item", self._host.order(library)["names"]["en_US"], "Forms")
        return "loaded the sample manifests and made the navigator item \"Forms\""

    def read_card_item(self, library):
        found = self._host.order(library)
        expect("the card item", found["names"]["en_US"], "Directory entry")
        return f"made a profile card button for {found['url']}"

    def read_chat_button(self, library):
        expect("the chat button", self._host.order(library), {"title": "Poll", "conversations": ["groupChat"]})
        return "made the button \"Poll\" for group chats"

    def upload_log(self, library):
        server, note = self._stage.servers["telemetry"], secrets.token_hex(8)
        self._host.order(library, server=f"127.0.0.1:{server.facts['port']}", note=note,
                         access_key=server.facts["access_key"], secret_key=server.facts["secret_key"])
        expect("the record at the log hub", note in str(server.order("commits")), True)
        reports = server.order("reports")
        expect("the reported uploads", len(reports), 1)
        expect("the record in the archive", note in str(server.order("archive", media_id=reports[0]["mediaId"])), True)
        return "sent a record to the log hub, then zipped and uploaded the log that holds it"

    def pull_policy(self, library):
        server = self._stage.servers["device_management"]
        server.order("publish", body={"type": "SENSITIVE_WORDS", "words": [_WORD]})
        texts = ["lunch at noon", f"这是{_WORD}文件"]
        found = self._host.order(library, port=server.facts["port"], id_token=secrets.token_hex(16), user=USER.id,
                                 tenant=_TENANT, texts=texts)
        expect("the activated devices", len(server.order("tokens")), 1)
        expect("the refused texts", found["refused"], texts[1:])
        return "activated the device, pulled the policy and refused one text of two"

    def guard_text(self, library):
        strategy = {"content": {"data": {"xc": {"sensitiveWords": [_WORD, "secret"]}}}}
        expect("the matched words", self._host.order(library, strategy=strategy, text="a secret plan")["matched"],
               "secret")
        return "took a strategy from the host and found its word in a text"

    def hash_file(self, library):
        file = BIN_FOLDER / "sarvane"
        digest = self._host.order(library, file=str(file))["md5"]
        expect("the digest", digest, hashlib.md5(file.read_bytes()).hexdigest().upper())
        return f"hashed the launcher to {digest}"

    def meet(self, _library):
        meeting.attend(self._stage, self._host, COLLEAGUES[:1], self._screenshot)
        self._place = self._stage.whereabouts(USER)
        return f"opened a meeting in which {self._stage.name_of(COLLEAGUES[0])} is seen and heard"

    def publish_media(self, _library):
        if not self._place:
            raise Failure("there is no meeting")
        seen = self._stage.relay.order("media_inspect", participant=self._place["member"], limit_s=60)
        expect("moving video at the media server", seen.get("moving"), True)
        expect("the microphone's pitch at the media server", abs(seen.get("tone", 0) - USER.pitch_hz) < 10, True)
        meeting.leave(self._host)
        return f"sent {seen['width']}x{seen['height']} video and sound that the media server decoded"

    def check_process(self, _name):
        mapped = Path(f"/proc/{self._host.pid}/maps").read_text()
        expect("libraries missing from the process",
               [library for library, _ in LIBRARY_STOPS if str(BIN_FOLDER / library) not in mapped], [])
        self._host.ask_to_end()
        expect("the exit code", self._host.wait_for_end(), 0)
        count, captured = bindings.captures(Path(f"{self._loader_log}.{self._host.pid}"))
        expect("the loader told of bindings", count > 0, True)
        expect("captured symbols", captured, [])
        return f"held all {len(LIBRARY_STOPS)}; none of {count} bindings captured a symbol; exited cleanly"


LIBRARY_STOPS = (
    ("libwirehub.so", Tour.call_other_process),
    ("libcipherkit.so", Tour.encrypt_message),
    ("extbridge.so", Tour.load_extensions),
    ("minicard.so", Tour.read_card_item),
    ("quibop_chatmenu.so", Tour.read_chat_button),
    ("libcorlix.so", Tour.upload_log),
    ("libPalvex_SDK_UOS.so", Tour.pull_policy),
    ("quibop_palvex.so", Tour.guard_text),
    ("libpatchcore.so", Tour.hash_file),
    ("OrvisaUISDK.so", Tour.meet),
    ("libovrtcmediasdk.so", Tour.publish_media),
)


def run(options):
    with Stage(language=options.language, servers=["device_management", "telemetry"]) as stage:
        tour = Tour(stage, options.screenshot)
        failed = []
        for name, stop in (*LIBRARY_STOPS, ("sarvane", Tour.check_process)):
            try:
                print(f"ok      {name:<22}{stop(tour, name)}")
            except Failure as failure:
                print(f"FAILED  {name:<22}{failure}")
                failed.append(name)
        expect("failed stops", failed, [])
