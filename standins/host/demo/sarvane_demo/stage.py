"""Everything that one run starts, and its end."""

import contextlib
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from .client import Client
from .people import COLLEAGUES, USER
from .processes import Failure, Server

_LOG_TAIL_LINES = 40
_EVENTS_SHOWN = 25
_NO_SOUND_CARD = ("ALSA lib", "AL lib")
# Whatever desktop the user sits at must not reach a window that nobody sees.
_DESKTOP_VARIABLES = ("QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "XDG_CURRENT_DESKTOP", "SESSION_MANAGER")
_NO_DESKTOP = {"NO_AT_BRIDGE": "1", "DBUS_SESSION_BUS_ADDRESS": "disabled:"}


class Stage:
    """A context manager. Leaving it ends every process, and fails when one of them does not exit with 0."""

    def __init__(self, headless=True, language="en", servers=()):
        """`servers` names the modules of sarvane_servers that are needed beside the relay."""
        self.headless = headless
        self.language = language
        self._modules = {"relay": ["--language", language, "--detect-talking"], **dict.fromkeys(servers, [])}
        self._clients = []
        self.servers = {}

    def __enter__(self):
        if not self.headless and not os.environ.get("DISPLAY"):
            raise Failure("there is no display; --headless needs none")
        self.folder = Path(tempfile.mkdtemp(prefix="sarvane-"))
        with contextlib.ExitStack() as cleanup:
            cleanup.push(self._end)
            for module, arguments in self._modules.items():
                self.servers[module] = Server(module, arguments, self.folder)
            self._display = self._start_display(cleanup) if self.headless else os.environ["DISPLAY"]
            cleanup.callback(self._end_clients)
            for server in self.servers.values():
                server.wait_until_ready()
            self._trusted = self.folder / "authorities.pem"
            self._trusted.write_text("".join(Path(s.facts["ca_file"]).read_text() for s in self.servers.values()))
            self._cleanup = cleanup.pop_all()
        self.relay = self.servers["relay"]
        return self

    def __exit__(self, *failure):
        return self._cleanup.__exit__(*failure)

    @property
    def display(self):
        """The X display that the clients use."""
        return self._display

    def start(self, name, person=None, **environment):
        """Starts the launcher."""
        folder = self.folder / name
        folder.mkdir(exist_ok=True)
        environment = {**os.environ, "DISPLAY": self._display, "QT_QPA_PLATFORM": "xcb", "no_proxy": "*",
                       "SSL_CERT_FILE": str(self._trusted), "TAUREL_ICE": "loopback", **environment}
        if self.headless or environment["QT_QPA_PLATFORM"] == "offscreen":
            environment = {key: value for key, value in environment.items() if key not in _DESKTOP_VARIABLES}
            environment |= {**_NO_DESKTOP, "XDG_RUNTIME_DIR": str(self.folder)}
        self._clients.append(Client(name, person, folder, self.language, environment))
        return self._clients[-1]

    def sign_in(self, person, windowless=False, **environment):
        name = f"user-{person.id}"
        if windowless:
            environment["QT_QPA_PLATFORM"] = "offscreen"
        environment.setdefault("TAUREL_DEVICES", self._devices(person, self.folder / name))
        client = self.start(name, person, **environment)
        client.order("sign_in", relay=self.relay.facts["relay"], user=person.id)
        client.wait_for("signed_in")
        return client

    def name_of(self, person):
        return self.relay.facts["names"][person.id]

    def whereabouts(self, person):
        return self.relay.order("whereabouts", user=person.id)

    def _devices(self, person, folder):
        if self.headless:
            return (f"camera:color={person.colour},size=640x360,fps=5;microphone:tone={person.pitch_hz};"
                    f"speaker:file={folder / 'speaker'}")
        camera = f"camera:color={person.colour},size=640x360,fps=15"
        voice = self.folder / f"voice-{person.id}.wav"
        everybody = (*COLLEAGUES, USER)
        person.record_voice(voice, everybody.index(person), len(everybody))
        return f"{'hardware;' if person is USER else ''}{camera};microphone:file={voice};speaker"

    def _start_display(self, cleanup):
        # setpriv ties the server to this process, should that be killed.
        server = subprocess.Popen(["setpriv", "--pdeathsig", "TERM", "Xvfb", "-displayfd", "1", "-nolisten", "tcp",
                                   "-noreset", "-screen", "0", "1600x1000x24"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, start_new_session=True)
        self.display_pid = server.pid
        cleanup.enter_context(server)
        cleanup.callback(server.terminate)
        if not (number := server.stdout.readline().strip()):
            raise Failure("Xvfb did not start")
        return f":{number}"

    def _end_clients(self):
        _end_all(self._clients)

    def _end(self, _kind, failure, _traceback):
        try:
            _end_all(self.servers.values())
        except Failure:
            self._explain()
            raise
        if isinstance(failure, Exception):
            self._explain()
        else:
            shutil.rmtree(self.folder)

    def _explain(self):
        for child in (*self._clients, *self.servers.values()):
            events = [name for name, _ in child.events if name not in ("members", "OnRequestMemberList")]
            lines = [line for line in child.log_file.read_text(errors="replace").splitlines()
                     if not line.startswith(_NO_SOUND_CARD)][-_LOG_TAIL_LINES:]
            print(f"--- {child.name}: {' '.join(events[-_EVENTS_SHOWN:])}", *lines, sep="\n", file=sys.stderr)
        print(f"The logs stay in {self.folder}", file=sys.stderr)


def _end_all(children):
    for child in children:
        child.ask_to_end()
    try:
        codes = {child.name: child.wait_for_end() for child in children}
    except KeyboardInterrupt:
        for child in children:
            child.kill()
        raise
    complaints = [f"{name} exited with {code}" for name, code in codes.items() if code != 0]
    complaints += [f"{child.name} reported:\n{report}" for child in children if (report := child.sanitizer_report())]
    if complaints:
        raise Failure("; ".join(complaints))
