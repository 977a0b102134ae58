"""The launcher and the stand-in host in a meeting of twelve with video.

Usage: whole_client.py cpu [SECONDS] | cycles [COUNT] | long_meeting [MINUTES] | shares [COUNT] |
watching [COUNT], with bin/demo in PYTHONPATH.
"""

import collections
import contextlib
import json
import os
import socket
import statistics
import sys
import time
from dataclasses import asdict
from pathlib import Path

from sarvane_demo import meeting
from sarvane_demo.client import BIN_FOLDER
from sarvane_demo.people import COLLEAGUES, USER, Person
from sarvane_demo.processes import Child, expect
from sarvane_demo.stage import Stage

_COLOURS = "d5713a 3aa86b 8e5bc9 c94f6d 2a9d9f b8a02a 6b8e23 a0522d 34495e d46fb8 5a2d82".split()
CROWD = [Person(str(2001 + index), colour, 440) for index, colour in enumerate(_COLOURS)]
_FRAME_RATE = 20
_SETTLING_S = 8
_ROUNDS = 5
_MOST_CPU_RATIO = 0.75
_MOST_MIB = 400
_TILE_CLASS = "RenderLayerQP"
_SHARING_S = 10
_MOST_MIB_A_SHARE = 0.5
_MOST_MIB_SHARING = 250

Usage = collections.namedtuple("Usage", "mib threads descriptors")


def cpu_seconds(pid):
    user, system = Path(f"/proc/{pid}/stat").read_text().rpartition(")")[2].split()[11:13]
    return (int(user) + int(system)) / os.sysconf("SC_CLK_TCK")


def status(pid, field):
    return next(int(line.split()[1]) for line in Path(f"/proc/{pid}/status").read_text().splitlines()
                if line.startswith(field + ":"))


def usage(pid):
    """The least of several looks, since threads and sockets come and go."""
    looks = []
    for _ in range(10):
        looks.append((status(pid, "VmRSS") / 1024, status(pid, "Threads"), len(os.listdir(f"/proc/{pid}/fd"))))
        time.sleep(0.1)
    return Usage(*map(min, zip(*looks)))


def print_usage(label, found):
    print(f"  {label:<24}{found.mib:6.1f} MiB {found.threads:4} threads {found.descriptors:4} descriptors")


def print_peak(pid):
    print(f"  peak resident memory    {status(pid, 'VmHWM') / 1024:6.1f} MiB (under {_MOST_MIB})")


def print_growth(usages, unit, most_mib=None):
    """Of the second half: caches and the allocator's arenas fill during the first."""
    later = usages[len(usages) // 2:]
    mib, threads, descriptors = (statistics.linear_regression(range(len(later)), series).slope
                                 for series in zip(*later))
    goal = f" (at most {most_mib})" if most_mib is not None else ""
    print(f"  growth a {unit} in the second half: {mib:+.2f} MiB{goal}, {threads:+.1f} threads, "
          f"{descriptors:+.1f} descriptors")


class MeetingOfTwelve:
    """The user's camera gives 1280x720; the others send 320x180, and one of them talks at a time."""

    def __init__(self, stage):
        self._stage = stage
        self.user = stage.sign_in(USER, TAUREL_DEVICES=f"camera;microphone:tone={USER.pitch_hz};speaker")
        self.code = meeting.prepare(stage, self.user)
        self.members = stage.relay.order("add_crowd", code=self.code, people=list(map(asdict, CROWD)))
        # Nobody reads what is sent here.
        self._drain = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self._drain.bind(("127.0.0.1", 0))
        self.drain_port = self._drain.getsockname()[1]
        meeting.enter(self.user)
        self._attend()

    def watch_user(self, hd):
        """A client encodes only the layers that somebody watches."""
        self._stage.relay.order("media_mirror", participant=self._stage.whereabouts(USER)["member"],
                                port=self.drain_port, hd=hd)

    def rejoin(self):
        self.user.forget()
        self.user.order("join_meeting", code=self.code)
        self.user.wait_for("OnMeetingWindowShown")
        self._attend()

    def count_paints(self):
        return self.user.order("count_paints", widget_class=_TILE_CLASS)

    def layout(self):
        """Where the tiles lie in their window, for a peer that draws the same grid."""
        widgets = self.user.order("widgets")
        tiles = [widget for widget in widgets if widget["class"] == _TILE_CLASS]
        window = next(widget for widget in widgets if widget["id"] == tiles[0]["window"])
        return {"window": window["box"][2:], "tiles": [tile["box"] for tile in tiles]}

    def _attend(self):
        def all_tiles_move():
            self.count_paints()
            time.sleep(1)
            return len(counts := self.count_paints()) == len(CROWD) + 1 and min(counts) >= _FRAME_RATE / 4

        self.user.wait("twelve moving tiles", all_tiles_move)
        self.watch_user(hd=False)


def compare_cpu(stage, twelve, bare, title, seconds):
    """Both run at once; the window is cut into rounds, and the ratio is the median of the rounds' ratios."""
    def sent_bytes():
        member = stage.whereabouts(USER)["member"]
        return {layer: source["bytes"]
                for layer, source in stage.relay.order("media_state")[member]["publications"][member].items()}

    pids = twelve.user.pid, bare.pid, stage.display_pid
    time.sleep(_SETTLING_S)
    sent_before = sent_bytes()
    twelve.count_paints()
    bare.order("count_decoded")
    began, shares, paints, decoded = time.monotonic(), [], [], []
    for _ in range(_ROUNDS):
        start, before = time.monotonic(), list(map(cpu_seconds, pids))
        time.sleep(seconds / _ROUNDS)
        spent, after = time.monotonic() - start, list(map(cpu_seconds, pids))
        shares.append([100 * (late - early) / spent for early, late in zip(before, after)])
        paints.append(twelve.count_paints())
        decoded.append(bare.order("count_decoded"))
    elapsed = time.monotonic() - began
    pictures, sounds, drawn = map(sum, zip(*decoded))
    expect("bare GStreamer decodes video and sound and draws", min(pictures, sounds, drawn) > seconds, True)
    sent = ", ".join(f"{layer} {(count - sent_before[layer]) / 125 / elapsed:.0f}"
                     for layer, count in sent_bytes().items())

    client, peer, display = map(statistics.median, zip(*shares))
    ratios = [ours / theirs for ours, theirs, _ in shares]
    with_display = [(ours + x) / theirs for ours, theirs, x in shares]
    tile_paints = [sum(counts) for counts in zip(*paints)]
    print(f"{title}; CPU of one core over {seconds} s in {_ROUNDS} rounds, at a load average of "
          f"{os.getloadavg()[0]:.0f}")
    print(f"  bare GStreamer {peer:5.1f}%  {pictures / len(CROWD) / elapsed:4.1f} frames/s decoded of each stream, "
          f"{drawn / elapsed:4.1f} drawn")
    print(f"  whole client   {client:5.1f}%  {statistics.mean(tile_paints) / elapsed:4.1f} frames/s painted in each "
          f"of {len(tile_paints)} tiles  ratio {statistics.median(ratios):.2f} ({min(ratios):.2f}-{max(ratios):.2f}, "
          f"at most {_MOST_CPU_RATIO})")
    print(f"  X server       {display:5.1f}%  ratio with it {statistics.median(with_display):.2f}; "
          f"kbit/s sent: {sent}")


def bench_cpu(stage, seconds=30):
    twelve = MeetingOfTwelve(stage)
    bare = Child("bare GStreamer", [BIN_FOLDER.parent / "tests" / "bare_gstreamer", json.dumps(twelve.layout())],
                 {**os.environ, "DISPLAY": stage.display},
                 stage.folder / "bare.log")
    with contextlib.ExitStack() as cleanup:
        cleanup.callback(bare.kill)
        for member, ports in zip(twelve.members, bare.next_answer()["streams"]):
            stage.relay.order("media_mirror", participant=member, **ports)
        bare.order("send_small", port=twelve.drain_port)
        compare_cpu(stage, twelve, bare, "Everybody watches the grid", seconds)
        twelve.watch_user(hd=True)
        bare.order("send_main", port=twelve.drain_port)
        compare_cpu(stage, twelve, bare, "Somebody also watches the user at 1280x720", seconds)
        print_usage("bare GStreamer", usage(bare.pid))
    print_usage("whole client", usage(twelve.user.pid))
    print_peak(twelve.user.pid)
    # Last, because the pictures take memory.
    twelve.user.see(USER, *CROWD)


def bench_cycles(stage, count=20):
    twelve, usages = MeetingOfTwelve(stage), []
    print(f"Joining a meeting of twelve and leaving it, {count} times")
    for cycle in range(1, count + 1):
        if cycle > 1:
            twelve.rejoin()
        time.sleep(1)
        meeting.leave(twelve.user)
        usages.append(usage(twelve.user.pid))
        print_usage(f"after {cycle}", usages[-1])
    print_growth(usages, "cycle")
    print_peak(twelve.user.pid)


def bench_long_meeting(stage, minutes=10):
    twelve, usages = MeetingOfTwelve(stage), []
    twelve.watch_user(hd=True)
    print(f"A meeting of twelve that lasts {minutes} minutes")
    began = time.monotonic()
    for minute in range(1, minutes + 1):
        time.sleep(began + 60 * minute - time.monotonic())
        paints = twelve.count_paints()
        expect("the tiles that still move", sum(count > 60 for count in paints), len(CROWD) + 1)
        usages.append(usage(twelve.user.pid))
        print_usage(f"minute {minute:<3}{statistics.mean(paints) / 60:4.1f} frames/s", usages[-1])
    print_growth(usages, "minute")
    print_peak(twelve.user.pid)


def share_cycles(sharer, watched, count):
    """`sharer` shares the display, 1600x1000, `count` times; `watched` is the process whose memory counts."""
    usages = []
    for cycle in range(1, count + 1):
        sharer.click("meeting_open_screen_share")
        sharer.read("stop_share_button")
        time.sleep(_SHARING_S)
        sharer.click("stop_share_button")
        sharer.wait("the share to stop", lambda: not sharer.find("stop_share_button"))
        time.sleep(1)
        usages.append(usage(watched.pid))
        print_usage(f"after {cycle}", usages[-1])
    print_growth(usages, "share", _MOST_MIB_A_SHARE)
    print(f"  peak resident memory    {status(watched.pid, 'VmHWM') / 1024:6.1f} MiB (under {_MOST_MIB_SHARING})")


def bench_shares(stage, count=16):
    """The user shares while the eleven others keep sending."""
    twelve = MeetingOfTwelve(stage)
    print(f"Sharing the screen in a meeting of twelve for {_SHARING_S} s and stopping, {count} times")
    share_cycles(twelve.user, twelve.user, count)


def bench_watching(stage, count=16):
    """A colleague who has no window shares, and the user's client shows it beside the eleven others."""
    twelve = MeetingOfTwelve(stage)
    colleague = meeting.bring_in(stage, twelve.code, COLLEAGUES[:1])[0]
    print(f"Watching a colleague share the screen in a meeting of twelve for {_SHARING_S} s, {count} times")
    share_cycles(colleague, twelve.user, count)


if __name__ == "__main__":
    sys.stdout.reconfigure(line_buffering=True)
    with Stage() as the_stage:
        globals()["bench_" + sys.argv[1]](the_stage, *map(int, sys.argv[2:]))
