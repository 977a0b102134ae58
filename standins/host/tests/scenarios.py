"""Stories that need real hosts in several processes. Usage: scenarios.py NAME, with bin/demo in PYTHONPATH."""

import contextlib
import os
import shutil
import signal
import subprocess
import sys
import tempfile
from pathlib import Path

from sarvane_demo import bindings, call, meeting
from sarvane_demo.client import BIN_FOLDER
from sarvane_demo.people import COLLEAGUES, USER
from sarvane_demo.processes import PATIENCE_S, expect, wait_until
from sarvane_demo.stage import Stage

COLLEAGUE = COLLEAGUES[0]
FINISH_ENDED_FOR_ALL = 5
CALL_WINDOW = 5


def open_meeting(stage):
    chair = stage.sign_in(USER)
    code = meeting.prepare(stage, chair)
    meeting.enter(chair)
    member, = meeting.bring_in(stage, code, [COLLEAGUE], windowless=False)
    chair.hear(COLLEAGUE)
    return chair, member


def muted_at_server(stage, person):
    place = stage.whereabouts(person)
    return bool(stage.relay.order("members", meeting=place["meeting"])[place["member"]]["mute"])


def test_a_muted_member_asks_to_speak_takes_the_chair_and_ends_the_meeting():
    with Stage() as stage:
        chair, member = open_meeting(stage)
        chair.click("meeting_all_close_microphone")
        chair.click("meeting_mute_all_apply")
        chair.click("meeting_mute_all_confirm", in_dialog=True)
        member.wait("the four rules", lambda: len(member.told("setting")) == 4)
        expect("the rules", dict(member.told("setting")),
               {"allMemberMicrophone": "off", "newMemberNoVoice": "on", "allNoTalk": "on", "needApplyTalk": "on"})
        wait_until("the mute", lambda: muted_at_server(stage, COLLEAGUE))

        member.click("meeting_microphone_closed")
        member.click("meeting_OK")
        chair.click("meeting_go_to_processing")
        chair.click("meeting_all_choice")
        expect("muted while the chair decides", muted_at_server(stage, COLLEAGUE), True)
        chair.click("btn_meeting_agree")
        chair.click("meeting_agree", in_dialog=True)
        wait_until("the leave to speak", lambda: not muted_at_server(stage, COLLEAGUE))
        chair.forget()
        chair.hear(COLLEAGUE)

        chair.click("qt_tabwidget_tabbar")
        chair.choose("meeting_set_as_host", about=stage.name_of(COLLEAGUE))
        chair.click("meeting_OK")
        for client in (chair, member):
            client.read(client.text("meeting_window_host") % stage.name_of(COLLEAGUE))
        wait_until("the former chair to obey the rules", lambda: muted_at_server(stage, USER))

        new_chair = stage.whereabouts(COLLEAGUE)["member"]
        member.close_window()
        member.click("meeting_leave_end_for_all")
        expect("the new chair's finish codes", meeting.finish_codes(member), [FINISH_ENDED_FOR_ALL])
        expect("the former chair's finish codes", meeting.finish_codes(chair), [meeting.FINISH_NORMAL])
        expect("requests to end it", len(stage.relay.order("received", member=new_chair, message_type="hangupall")), 1)


def test_a_member_stays_muted_when_the_rules_are_repeated():
    with Stage() as stage:
        _chair, member = open_meeting(stage)
        member.click("meeting_microphone_opened")
        wait_until("the mute", lambda: muted_at_server(stage, COLLEAGUE))
        stage.relay.order("repeat_rules", user=COLLEAGUE.id)
        member.wait_for("rules")

        # Requests reach the server in order, so an unmute would have come before this one.
        place = stage.whereabouts(COLLEAGUE)
        member.click("meeting_camera_opened")
        wait_until("the camera to go off",
                   lambda: stage.relay.order("members", meeting=place["meeting"])[place["member"]]["vmute"])
        expect("still muted", muted_at_server(stage, COLLEAGUE), True)


def test_a_removed_member_is_invited_back_and_inherits_the_chair():
    with Stage(language="zh") as stage:
        chair, member = open_meeting(stage)
        chair.choose("meeting_remove", about=stage.name_of(COLLEAGUE))
        chair.click("meeting_OK")
        expect("the finish codes", meeting.finish_codes(member), [meeting.FINISH_NORMAL])

        member.forget()
        chair.click("meeting_all_calling")
        member.read(member.text("meeting_prepare_invited_by") % stage.name_of(USER))
        meeting.enter(member)
        chair.see(COLLEAGUE)
        member.see(USER)

        meeting.leave(chair)
        member.read(member.text("meeting_window_host") % stage.name_of(COLLEAGUE))

        # An invitation stops ringing when its meeting is over, long before it would ring out.
        chair.forget()
        member.click("meeting_all_calling")
        chair.read(chair.text("meeting_prepare_invited_by") % stage.name_of(COLLEAGUE))
        meeting.leave(member)
        chair.wait_for("OnUIClosed", limit_s=30)


def test_calls_follow_one_another_however_they_end():
    with Stage() as stage:
        caller, callee = stage.sign_in(USER), stage.sign_in(COLLEAGUE)

        def expect_no_conflict():
            for client in (caller, callee):
                client.wait_for("OnUIClosed")
                expect("conflicts", client.told("OnSessionConflict"), [])

        call.ring(caller, callee)
        callee.click("meeting_decline")
        caller.read("meeting_voip_calling_error_refuse")
        caller.click("meeting_voip_close")
        expect_no_conflict()
        expect("the answer", callee.told("OnVoipCallAnswered"), [[0, 0, 0]])

        call.ring(caller, callee)
        callee.read("meeting_decline")
        caller.click("meeting_cancel")
        expect_no_conflict()

        call.ring(caller, callee)
        callee.click("meeting_audio_answer")
        call.talk(caller, callee, video=False)
        callee.see(USER)
        expect("the answer", callee.told("OnVoipCallAnswered"), [[1, 0, 1]])
        call.hang_up(callee, caller)
        expect_no_conflict()

        call.ring(callee, caller, video=False)
        caller.click("meeting_answer")
        call.talk(callee, caller, video=False)
        call.hang_up(callee, caller)
        expect_no_conflict()


def test_a_call_rings_out_and_is_placed_again():
    with Stage() as stage:
        caller = stage.sign_in(USER, SARVANE_QNLIVE_CALL_TIMEOUT_SECONDS="5")
        callee = stage.sign_in(COLLEAGUE)
        call.ring(caller, callee)
        expect("the side that gave up", caller.wait_for("OnVoipCallTimeout"), [1])
        caller.read("meeting_voip_calling_error_timeout")
        callee.wait_for("withdrawn")

        # At once, while the callee's dialog still says that the call was missed.
        callee.forget()
        caller.click("meeting_voip_recall")
        expect("the recall", caller.wait_for("OnVoipRecall"), [USER.id, COLLEAGUE.id, True])
        callee.wait_for("ringing")
        callee.wait_for("OnInitMeetingSuccess")
        caller.wait("the second ring to end", lambda: len(caller.told("OnVoipCallTimeout")) == 2)
        expect("conflicts", caller.told("OnSessionConflict") + callee.told("OnSessionConflict"), [])


def test_a_call_needs_an_answer_and_keeps_meetings_and_other_callers_out():
    with Stage() as stage:
        caller, callee = stage.sign_in(USER), stage.sign_in(COLLEAGUE)
        call.ring(caller, callee)
        callee.read("meeting_video_answer")
        stage.relay.order("setting", user=COLLEAGUE.id, code=stage.whereabouts(COLLEAGUE)["code"], key="joinMeeting",
                          about=USER.id)
        callee.wait_for("setting")
        # Queued behind the setting, so its answer tells that the SDK has dealt with that.
        callee.order("start_meeting", code="1", topic="too early")
        callee.wait_for("OnSessionConflict")
        expect("call windows before the answer", callee.told("OnShowVoipDialog"), [])

        callee.click("meeting_video_answer")
        call.talk(caller, callee)
        caller.order("start_meeting", code="2", topic="too late")
        expect("the conflict", caller.wait_for("OnSessionConflict"), ["", CALL_WINDOW])

        third = stage.sign_in(COLLEAGUES[1])
        third.order("call", peer=COLLEAGUE.id, video=False)
        third.read("meeting_voip_calling_error_in_call")
        call.hang_up(caller, callee)


def children_of(pid):
    """By process id, the command lines."""
    found = {}
    for stat in Path("/proc").glob("[0-9]*/stat"):
        with contextlib.suppress(OSError):
            if int(stat.read_text().rpartition(")")[2].split()[1]) == pid:
                found[int(stat.parent.name)] = stat.with_name("cmdline").read_text()
    return found


def interrupt_meeting(disturb):
    """Calls disturb(demo, launchers) once all four hosts run. Returns the demo's exit code."""
    with tempfile.TemporaryDirectory() as scratch:
        demo = subprocess.Popen([sys.executable, "-B", BIN_FOLDER / "demo", "--headless", "--screenshot",
                                 f"{scratch}/meeting.png"], env={**os.environ, "TMPDIR": scratch})
        try:
            children = wait_until("Xvfb, the servers and four hosts",
                                  lambda: len(found := children_of(demo.pid)) == 6 and found)
            disturb(demo, [pid for pid, command in children.items() if "/user-" in command])
            code = demo.wait(2 * PATIENCE_S)
        finally:
            demo.terminate()
    expect("processes left behind", [pid for pid in children if Path(f"/proc/{pid}").exists()], [])
    return code


def test_an_interrupt_ends_every_process():
    expect("the exit code", interrupt_meeting(lambda demo, _: demo.send_signal(signal.SIGINT)), 130)


def test_a_host_that_dies_fails_the_run():
    def kill_hosts(_demo, launchers):
        for pid in launchers:
            os.kill(pid, signal.SIGKILL)

    expect("the exit code", interrupt_meeting(kill_hosts), 1)


def test_a_moved_folder_takes_the_tour_and_reports_what_it_lacks():
    with tempfile.TemporaryDirectory() as scratch:
        moved = shutil.copytree(BIN_FOLDER, Path(scratch) / "else where" / "bin", symlinks=True)
        (moved / "minicard.so").unlink()
        environment = {name: value for name, value in os.environ.items() if name != "PYTHONPATH"}
        caller = Path(scratch) / "caller"
        caller.mkdir()
        tour = subprocess.run([sys.executable, "-B", moved / "demo", "tour"], cwd=caller, text=True,
                              stdout=subprocess.PIPE, env={**environment, "TMPDIR": scratch})
        left_behind = sorted(path.name for path in caller.iterdir())
    print(tour.stdout)
    failed = [line.split()[1] for line in tour.stdout.splitlines() if not line.startswith("ok")]
    expect("the exit code and the failed stops", (tour.returncode, failed), (1, ["minicard.so", "sarvane"]))
    expect("what the tour left in the caller's folder", left_behind, [])


def test_a_captured_symbol_is_noticed():
    with tempfile.TemporaryDirectory() as scratch:
        intruder = Path(scratch) / "intruder.so"
        subprocess.run(["cc", "-shared", "-o", intruder, "-x", "c", "-"], input=b"char gCAPKV2[256];", check=True)
        log = Path(scratch) / "bindings"
        # Told to list the libraries, the loader binds them and runs nothing.
        tracing = {"LD_TRACE_LOADED_OBJECTS": "1", "LD_WARN": "1", "LD_PRELOAD": f"{intruder} libcipherkit.so"}
        with subprocess.Popen([BIN_FOLDER / "sarvane"], stdout=subprocess.DEVNULL,
                              env={**tracing, **bindings.logging_to(log)}) as loader:
            pass
        expect("the captured symbols", bindings.captures(Path(f"{log}.{loader.pid}"))[1],
               ["gCAPKV2 of libcipherkit.so by intruder.so"])


if __name__ == "__main__":
    globals()["test_" + sys.argv[1]]()
