"""Which drawing, in which colour, becomes which file."""

import shapes as s
from palette import BLUE, BLUE_DEEP, DISABLED, GRAY, GREEN, LINE, RAISED, RED, RED_DEEP, SLATE, WHITE
from shapes import box, circle, fill, line, path, svg, transformed, turned


def struck(shape):
    return line(shape, WHITE) + line(s.SLASH, RED)


def record(color):
    return line(s.RING, color) + fill(circle(12, 12, 5), color)


def logo(ground, shade):
    return (
        f'<linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{ground}"/>'
        f'<stop offset="1" stop-color="{shade}"/></linearGradient>'
        + fill(box(0, 0, 24, 24, 5.5), "url(#g)")
        + fill(s.GROUP, WHITE)
    )


def switch(track, knob, knob_x):
    return svg(fill(box(0, 1, 40, 22, 11), track) + fill(circle(knob_x, 12, 9), knob), 40, 24)


def tab(width, selected):
    # The tabs' padding puts their text 6 pixels right of the middle.
    mark = fill(box(width // 2 + 6 - 20, 29, 40, 3, 1), BLUE) if selected else ""
    return svg(fill(box(0, 31, width, 1), LINE) + mark, width, 32)


def button_icon(shape, color):
    return svg(transformed(line(shape, color), "translate(10 0) scale(.6667)"), 26, 16)


def ringing_strip():
    frames = (
        transformed(fill(s.HANDSET_UP, BLUE) + line("".join(s.RING_WAVES[:waves]), BLUE), f"translate({24 * waves} 0)")
        for waves in range(4)
    )
    return svg("".join(frames), 96, 24)


ICONS = {
    "icon_mirelo_gov": logo(BLUE, BLUE_DEEP),
    "icon_logo_gray": logo(DISABLED, LINE),
    "icon-microphone-line": line(s.MICROPHONE, WHITE),
    "icon-microphone-close-line": struck(s.MICROPHONE),
    "icon-video-line": line(s.CAMERA, WHITE),
    "icon-video-close-line": struck(s.CAMERA),
    "icon-video-fill-white": fill(s.CAMERA, WHITE) + line(s.CAMERA, WHITE),
    "icon-sharescreen-line": line(s.SCREEN_SHARE, WHITE),
    "icon_speaker_blue": line(s.SPEAKER, BLUE),
    "icon_handsup_line": line(s.HAND, WHITE),
    "icon_phone_line": line(s.HANDSET_UP, WHITE),
    "icon-phone-answer-line": line(s.HANDSET_UP, BLUE),
    "icon-phone-answer-line-disable": line(s.HANDSET_UP, DISABLED),
    "icon-phone-answer-fill-white": fill(s.HANDSET_UP, WHITE),
    "icon-reject-fill": fill(s.HANDSET_DOWN, RED),
    "icon-reject-fill-white": fill(s.HANDSET_DOWN, WHITE),
    "icon-circle-fill": fill(s.DISC, LINE),
    "icon_bg_fill_circle_dark": fill(s.DISC, SLATE),
    "icon_bg_fill_circle_green": fill(s.DISC, GREEN),
    "icon_bg_fill_circle_red": fill(s.DISC, RED),
    "icon_bg_fill_circle_red_deep": fill(s.DISC, RED_DEEP),
    "icon_close_line": line(s.CROSS, WHITE),
    "icon_close_gray": line(s.CROSS, GRAY),
    "icon_minimize_line": line(s.DASH, WHITE),
    "icon_maximize_line": line(s.SQUARE, WHITE),
    "icon-full-screen-line": line(s.EXPAND, WHITE),
    "icon-reduce-screen-line": line(s.SHRINK, WHITE),
    "icon-more": fill(s.DOTS, WHITE),
    "icon_app_list_line": line(s.APPS, WHITE),
    "icon_setting_line": line(s.GEAR, WHITE),
    "icon_lock_line": line(s.LOCK, WHITE),
    "icon_eye_open_line": line(s.EYE, WHITE),
    "icon_eye_close_line": struck(s.EYE),
    "icon_mark_line": line(s.PEN, WHITE),
    "icon_mark_blue": line(s.PEN, BLUE),
    "icon_notice_line": line(s.INFO, WHITE),
    "icon_live_line": line(s.BROADCAST, WHITE),
    "icon_record_line": record(WHITE),
    "icon_record_gray": record(GRAY),
    "icon_record_red": record(RED),
    "icon_record_dot": fill(circle(12, 12, 7), RED),
    "icon_radio_off": line(s.RING, GRAY),
    "icon_radio_on": record(BLUE),
}
for direction, degrees, looks in (
    ("right", 0, ("line", "gray", "blue", "disable")),
    ("down", 90, ("line", "gray")),
    ("left", 180, ("line", "gray", "blue", "disable")),
    ("up", 270, ("line",)),
):
    for look in looks:
        color = {"line": WHITE, "gray": GRAY, "blue": BLUE, "disable": DISABLED}[look]
        ICONS[f"icon_arrow_{direction}_{look}"] = line(turned(s.CHEVRON_RIGHT, degrees), color)

# Path below runtime/ -> SVG document.
VECTORS = {f"images/{name}.svg": svg(body) for name, body in ICONS.items()}
# Style sheets stretch these as bitmaps of their nominal size, so that size is twice the usual one.
VECTORS["images/icon-circle-fill.svg"] = svg(fill(circle(40, 40, 40), LINE), 80, 80)
VECTORS["images/message.svg"] = svg(fill(box(0, 16, 492, 320, 12) + path("M48 17 64 0l16 17z"), RAISED), 492, 336)
VECTORS["images/bottom_shadow.svg"] = svg(
    '<linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-opacity="0"/>'
    '<stop offset="1" stop-opacity=".6"/></linearGradient>' + fill(box(0, 0, 8, 128), "url(#g)"),
    8,
    128,
)

# Path below assets/ -> (SVG document, width in pixels). Each also gets an "@2x" twin.
BITMAPS = {
    "runtime/images/switch_open.png": (switch(BLUE, WHITE, 29), 40),
    "runtime/images/switch_close.png": (switch(DISABLED, WHITE, 11), 40),
    "runtime/images/switch_disable.png": (switch(RAISED, DISABLED, 11), 40),
    "runtime/images/icon-square-line-2.png": (svg(line(s.CHECK_BOX, GRAY)), 16),
    "runtime/images/icon-check-square-fill.png": (
        svg(fill(s.CHECK_BOX, BLUE) + line(s.CHECK_BOX, BLUE) + line(s.TICK, WHITE)),
        16,
    ),
    "runtime/images/list_sort_guide.png": (svg(fill(s.GRIP, GRAY)), 16),
    "runtime/images/button_invite.png": (button_icon(s.INVITE, WHITE), 26),
    "runtime/images/button_invite_disable.png": (button_icon(s.INVITE, DISABLED), 26),
    "runtime/images/button_sort.png": (button_icon(s.SORT, WHITE), 26),
    "runtime/images/button_sort_disable.png": (button_icon(s.SORT, DISABLED), 26),
    "bundle/icon/images/mark_on.png": (svg(line(s.PEN, BLUE)), 24),
    "bundle/icon/images/mark_off.png": (svg(line(s.PEN, WHITE)), 24),
    "bundle/icon/images/mark_disable.png": (svg(line(s.PEN, DISABLED)), 24),
    "bundle/icon/images/share.png": (svg(line(s.SCREEN_SHARE, WHITE)), 24),
}
for name, width, selected in (
    ("left_tab_selected", 157, True),
    ("right_tab_selected", 157, True),
    ("left_tab_selected_long", 101, True),
    ("middle_tab_selected", 101, True),
    ("right_tab_selected_long", 101, True),
    ("left_tab_not_selected", 101, False),
    ("middle_tab_not_selected", 101, False),
    ("right_tab_not_selected", 101, False),
):
    BITMAPS[f"runtime/images/list_{name}.png"] = (tab(width, selected), width)

# Code scales these down itself and knows nothing of "@2x", so they come in one generous size.
LARGE_BITMAPS = {
    "runtime/images/logo.png": (svg(ICONS["icon_mirelo_gov"]), 256),
    "runtime/images/phone_calling.png": (ringing_strip(), 160),
    "runtime/res/images/image_head/default_head_avatar.png": (
        svg(fill(box(0, 0, 24, 24), BLUE) + fill(s.PORTRAIT, WHITE)),
        256,
    ),
}
