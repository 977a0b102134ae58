"""One launcher process, and a user's eyes, ears and hand in front of it."""

import json
import time

from . import senses
from .processes import DEMO_FOLDER, PATIENCE_S, Child, Refusal, wait_until

BIN_FOLDER = DEMO_FOLDER.parent
_BETWEEN_LOOKS_S = 0.4
# Tool tips and the mini call window are narrower, and place themselves.
_LEAST_WINDOW_WIDTH = 500


class Client(Child):
    def __init__(self, name, person, folder, language, environment):
        super().__init__(name, [BIN_FOLDER / "sarvane", folder, language], environment, folder / "errors.log")
        self.person = person
        self.folder = folder
        self._texts = json.loads((BIN_FOLDER / "strings" / f"{language}.json").read_text(encoding="utf-8"))
        self._events_forgotten = 0
        self._sound_forgotten = 0
        self._placed = set()

    def wait(self, what, look, limit_s=PATIENCE_S):
        def look_while_running():
            return look() or self.require_running()

        return wait_until(f"{what} at {self.name}", look_while_running, limit_s)

    def forget(self):
        """What has happened so far no longer counts for `told`, `wait_for` and `hear`."""
        self._events_forgotten = len(self.events)
        speaker = self.folder / "speaker"
        self._sound_forgotten = speaker.stat().st_size if speaker.exists() else 0

    def told(self, event):
        """The details of every such event: the arguments of a callback, or key and value of a relay message."""
        return [details for name, details in self.events[self._events_forgotten:] if name == event]

    def wait_for(self, event, limit_s=PATIENCE_S):
        return self.wait(event, lambda: self.told(event), limit_s)[0]

    def widgets(self):
        """The visible ones; none between two sessions of the UI."""
        try:
            return self.order("widgets")
        except Refusal:
            return []

    def window(self):
        """The id of the largest one."""
        windows = self.wait("a window", lambda: [w for w in self.widgets() if w["id"] == w["window"]])
        return max(windows, key=lambda window: window["box"][2] * window["box"][3])["id"]

    def text(self, key):
        return self._texts[key]

    def find(self, what):
        """The widgets whose object name is `what`, or that show it, or the text that has it as its key."""
        wanted = {what, self._texts.get(what, what)}
        return [widget for widget in self.widgets()
                if wanted & {widget[field] for field in ("name", "label", "text", "tip")}]

    def read(self, what):
        return self.wait(f"{what!r} on the screen", lambda: self.find(what))[0]

    def click(self, what, in_dialog=False):
        """`in_dialog` passes over the buttons of the largest window."""
        def press():
            passed_over = in_dialog and self.window()
            buttons = [widget for widget in self.find(what)
                       if widget["button"] and widget["enabled"] and widget["window"] != passed_over]
            if not buttons:
                self.stir()
            return buttons and self._act_on(buttons[0]["id"], "click")

        self.wait(f"the button {what!r}", press)

    def choose(self, entry, about):
        """Picks from the context menu of the list row that shows the text `about`."""
        def pick():
            if self.order("choose", entry=self.text(entry)):
                return True
            # The list is at the right; a tile may show the same text.
            if labels := self.find(about):
                self._act_on(max(labels, key=lambda label: label["box"][0])["id"], "open_menu")
            return False

        self.wait(f"{entry!r} in the menu of {about!r}", pick)

    def stir(self):
        """Moves the mouse, which brings back controls that hide."""
        self._act_on(self.window(), "hover")

    def keep_aside(self, left):
        """Moves each window, when it appears, to one half of the screen."""
        widths = {w["id"]: w["box"][2] for w in self.widgets() if w["id"] == w["window"]}
        for window in widths.keys() - self._placed:
            if widths[window] >= _LEAST_WINDOW_WIDTH:
                self._act_on(window, "move_aside", left=left)
        self._placed = set(widths)

    def close_window(self):
        self.order("close", widget=self.window())

    def screenshot(self, file):
        self.order("screenshot", widget=self.window(), file=str(file))

    def see(self, *people):
        """Waits until all of them move in the window at the same time."""
        def all_move():
            earlier = self._look()
            time.sleep(_BETWEEN_LOOKS_S)
            later = self._look()
            return all(senses.shows_moving(earlier, later, person.colour) for person in people)

        self.wait(f"the video of {', '.join(person.id for person in people)}", all_move)

    def hear(self, *people):
        for person in people:
            self.wait(f"the voice of {person.id}",
                      lambda: senses.holds_pitch(self.folder / "speaker", person.pitch_hz, self._sound_forgotten))

    def _act_on(self, widget, order, **arguments):
        """False when the widget has gone meanwhile."""
        try:
            self.order(order, widget=widget, **arguments)
        except Refusal:
            return False
        return True

    def _look(self):
        file = self.folder / "window.ppm"
        self.wait("a picture", lambda: self._act_on(self.window(), "screenshot", file=str(file)))
        return senses.read_picture(file)
