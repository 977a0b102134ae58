"""The user chairs a meeting with colleagues whose clients have no windows."""

import random
from concurrent.futures import ThreadPoolExecutor

from .people import COLLEAGUES, USER
from .processes import expect
from .stage import Stage

FINISH_NORMAL = 0
_TOPICS = {"en": "Weekly coordination meeting", "zh": "每周工作协调会"}


def prepare(stage, user):
    """Opens the prepare dialog and returns the new meeting's code."""
    code = str(random.randrange(10**8, 10**9))
    user.order("start_meeting", code=code, topic=_TOPICS[stage.language])
    user.wait_for("created")
    return code


def enter(user):
    user.click("meeting_prepare_join")
    user.wait_for("OnMeetingWindowShown")


def bring_in(stage, code, people, windowless=True):
    def join(person):
        client = stage.sign_in(person, windowless)
        client.order("join_meeting", code=code)
        client.wait_for("OnMeetingWindowShown")
        return client

    with ThreadPoolExecutor() as pool:
        return list(pool.map(join, people))


def finish_codes(client):
    """Waits for the end of the client's UI."""
    client.wait_for("OnUIClosed")
    return [code for _uuid, code, _reason in client.told("OnLeaveMeeting")]


def leave(user):
    user.close_window()
    user.click("meeting_leave_confirm", in_dialog=True)
    expect("the finish codes", finish_codes(user), [FINISH_NORMAL])


def attend(stage, user, people, screenshot):
    """Returns the colleagues' clients once the user sees and hears them all."""
    code = prepare(stage, user)
    enter(user)
    colleagues = bring_in(stage, code, people)
    user.see(USER, *people)
    user.hear(*people)
    for person in people:
        user.read(stage.name_of(person))
    if screenshot:
        greetings = [user.text("meeting_toast_member_join_meeting") % stage.name_of(person) for person in people]
        user.wait("the greetings to fade", lambda: not any(map(user.find, greetings)))
        user.stir()
        user.screenshot(screenshot)
    return colleagues


def _run_unattended(stage, user, screenshot):
    colleagues = attend(stage, user, COLLEAGUES, screenshot)
    for colleague in colleagues:
        colleague.hear(USER)
    print(f"{len(colleagues)} colleagues were seen and heard, and heard the user.")
    leave(user)


def _run_with_user(stage, user):
    code = prepare(stage, user)
    print("Join the meeting in the dialog. Leaving it, or Ctrl-C, ends everything.")
    user.wait("the user", lambda: user.told("admitted") or user.told("OnUIClosed"), limit_s=None)
    if not user.told("OnUIClosed"):
        for person in COLLEAGUES:
            stage.sign_in(person, windowless=True).order("join_meeting", code=code)
    user.wait_for("OnUIClosed", limit_s=None)
    expect("reasons for a failed meeting", user.told("OnLeaveRoomWithReason"), [])


def run(options):
    with Stage(options.headless, options.language) as stage:
        user = stage.sign_in(USER)
        if options.headless:
            _run_unattended(stage, user, options.screenshot)
        else:
            _run_with_user(stage, user)
