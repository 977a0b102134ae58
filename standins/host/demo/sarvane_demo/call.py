"""The user calls a colleague. Both clients show their windows."""

from .meeting import finish_codes
from .people import COLLEAGUES, USER
from .processes import expect
from .stage import Stage

FINISH_CALL_ENDED = 7


def ring(caller, callee, video=True):
    caller.forget()
    callee.forget()
    caller.order("call", peer=callee.person.id, video=video)


def talk(caller, callee, video=True):
    for listener, speaker in ((caller, callee), (callee, caller)):
        # Meeting uuid, peer id, participant uuid, stream type.
        ready = listener.wait_for("OnVoipPeerStreamReady")
        expect(f"the peer's stream type at {listener.name}", ready[3], "main")
        listener.hear(speaker.person)
        if video:
            listener.see(speaker.person)


def hang_up(client, other):
    client.click("meeting_voip_hangup")
    for each in (client, other):
        expect(f"the finish codes of {each.name}", finish_codes(each), [FINISH_CALL_ENDED])


def _run_unattended(caller, callee, screenshot):
    ring(caller, callee)
    callee.click("meeting_video_answer")
    talk(caller, callee)
    if screenshot:
        caller.wait("the greeting to fade", lambda: not caller.find("meeting_voip_calling_error_4"))
        caller.stir()
        caller.screenshot(screenshot)
    print("Each side saw and heard the other.")
    hang_up(caller, callee)


def _ask_for_next_call():
    try:
        return input("Call again? [v]ideo, [a]udio, anything else quits: ").strip().lower()
    except EOFError:
        return ""


def _run_with_user(caller, callee):
    def is_over():
        caller.keep_aside(left=True)
        callee.keep_aside(left=False)
        return caller.told("OnUIClosed")

    print("You work both ends: the caller on the left, the callee on the right. Ctrl-C ends everything.")
    kind = "v"
    while kind in ("v", "a"):
        ring(caller, callee, video=kind == "v")
        caller.wait("the end of the call", is_over, limit_s=None)
        kind = _ask_for_next_call()


def run(options):
    with Stage(options.headless, options.language) as stage:
        caller, callee = stage.sign_in(USER), stage.sign_in(COLLEAGUES[0])
        if options.headless:
            _run_unattended(caller, callee, options.screenshot)
        else:
            _run_with_user(caller, callee)
