"""The drawings, as SVG fragments on a 24 x 24 grid with a margin of 2.

They carry no colour: `line` gives all of them the same stroke. Keep to SVG Tiny, which is all that
Qt renders: no masks, clip paths or filters.
"""

STROKE_WIDTH = 1.6


def svg(body, width=24, height=24):
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}">{body}</svg>\n'
    )


def line(shape, color):
    return (
        f'<g fill="none" stroke="{color}" stroke-width="{STROKE_WIDTH}" stroke-linecap="round" '
        f'stroke-linejoin="round">{shape}</g>'
    )


def fill(shape, color):
    return f'<g fill="{color}">{shape}</g>'


def path(data):
    return f'<path d="{data}"/>'


def circle(x, y, radius):
    return f'<circle cx="{x}" cy="{y}" r="{radius}"/>'


def box(x, y, width, height, radius=0):
    return f'<rect x="{x}" y="{y}" width="{width}" height="{height}" rx="{radius}"/>'


def transformed(shape, transform):
    return f'<g transform="{transform}">{shape}</g>'


def turned(shape, degrees):
    return transformed(shape, f"rotate({degrees} 12 12)")


SLASH = path("M4 3.5 20 20.5")
MICROPHONE = box(8.75, 2.8, 6.5, 11.7, 3.25) + path("M5.5 11.2a6.5 6.5 0 0 0 13 0M12 17.8v3.4M9 21.2h6")
CAMERA = box(2.5, 6, 13.5, 12, 2.2) + path("M16 10.4 21.5 7.5v9L16 13.6z")
SCREEN_SHARE = box(2.8, 4, 18.4, 13, 2) + path("M8 20.6h8M12 13.8V7.6M9.3 10.1 12 7.4l2.7 2.7")
SPEAKER = path("M3 9.3h3.6L11.5 5v14l-4.9-4.3H3zM15 9a4.3 4.3 0 0 1 0 6M17.9 6.2a8.3 8.3 0 0 1 0 11.6")
HAND = path(
    "M8.2 13.4V5.7a1.5 1.5 0 0 1 3 0V11V4.2a1.5 1.5 0 0 1 3 0V11V5.5a1.5 1.5 0 0 1 3 0v6V8.5"
    "a1.45 1.45 0 0 1 2.9 0v6.3c0 3.9-2.6 6.5-6.3 6.5-2.7 0-4.3-1-5.8-3.1L4.2 13"
    "a1.5 1.5 0 0 1 2.3-1.9z"
)
HANDSET_DOWN = path(
    "M12 7.6c3.9 0 7.3 1.2 9.6 3.3.6.6.7 1.4.3 2.1l-1.2 2.1c-.4.7-1.2 1-2 .7l-2.7-1"
    "c-.6-.2-1-.8-1-1.4v-1.3a10 10 0 0 0-6 0v1.3c0 .6-.4 1.2-1 1.4l-2.7 1c-.8.3-1.6 0-2-.7"
    "L2.1 13c-.4-.7-.3-1.5.3-2.1C4.7 8.8 8.1 7.6 12 7.6z"
)
HANDSET_UP = transformed(turned(HANDSET_DOWN, -135), "translate(-.6 .6)")
RING_WAVES = [path(f"M13.2 {10.8 - radius:g}a{radius} {radius} 0 0 1 {radius} {radius}") for radius in (2.4, 5.4, 8.4)]

CHEVRON_RIGHT = path("M9 5.5 15.5 12 9 18.5")
CROSS = path("M5 5l14 14M19 5 5 19")
TICK = path("M7 12.3l3.4 3.4L17 8.8")
DASH = path("M4 12h16")
SQUARE = box(4, 4, 16, 16, 1.5)
CHECK_BOX = box(2, 2, 20, 20, 3)
EXPAND = path("M3 9V3h6M15 3h6v6M21 15v6h-6M9 21H3v-6")
SHRINK = path("M3 9h6V3M15 3v6h6M21 15h-6v6M9 21v-6H3")
DOTS = "".join(circle(x, 12, 1.8) for x in (5, 12, 19))
GRIP = "".join(circle(x, y, 1.8) for x in (8.5, 15.5) for y in (5, 12, 19))
APPS = "".join(box(x, y, 7, 7, 1.5) for x in (3.5, 13.5) for y in (3.5, 13.5))
GEAR = circle(12, 12, 2.8) + path(
    "M10 2.8h4l.6 2.8 1.6.9 2.8-.9 2 3.5-2.2 2v1.8l2.2 2-2 3.5-2.8-.9-1.6.9-.6 2.8h-4"
    "l-.6-2.8-1.6-.9-2.8.9-2-3.5 2.2-2v-1.8L3 9.1l2-3.5 2.8.9 1.6-.9z"
)
LOCK = box(4.5, 10.5, 15, 10.5, 2) + path("M8 10.5V7a4 4 0 0 1 8 0v3.5M12 14.5V17")
EYE = path("M2.3 12C4.5 7.7 7.9 5.5 12 5.5s7.5 2.2 9.7 6.5c-2.2 4.3-5.6 6.5-9.7 6.5S4.5 16.3 2.3 12z") + circle(12, 12, 2.8)
PEN = path("M4 20l1-4.5L16.2 4.3a1.6 1.6 0 0 1 2.2 0l1.3 1.3a1.6 1.6 0 0 1 0 2.2L8.5 19zM14.2 6.3l3.5 3.5M13 20.5h7.5")
INFO = circle(12, 12, 9.2) + path("M12 11v5.5M12 7.6v.2")
BROADCAST = circle(12, 12, 1.6) + path(
    "M8.2 8.2a5.4 5.4 0 0 0 0 7.6M15.8 8.2a5.4 5.4 0 0 1 0 7.6"
    "M5.4 5.4a9.3 9.3 0 0 0 0 13.2M18.6 5.4a9.3 9.3 0 0 1 0 13.2"
)
INVITE = circle(10, 7.5, 4) + path("M2.8 20.5c0-3.9 3.1-6 7.2-6 1.2 0 2.4.2 3.4.6M18.5 14.5v6M15.5 17.5h6")
SORT = path("M8 20V4L3.8 8.2M16 4v16l4.2-4.2")
RING = circle(12, 12, 9.2)
DISC = circle(12, 12, 12)
PORTRAIT = circle(12, 9.3, 4.2) + path("M3.5 24c0-5.8 3.4-8.8 8.5-8.8s8.5 3 8.5 8.8z")
GROUP = (
    circle(12, 8.4, 2.7)
    + circle(6.1, 10.2, 1.8)
    + circle(17.9, 10.2, 1.8)
    + path("M7.4 17.8v-1.2a4.6 4.4 0 0 1 9.2 0v1.2z")
    + path("M3.2 17.8v-1.6a3.1 3.1 0 0 1 4.2-2.9 5.4 5.4 0 0 0-1.1 3.3v1.2z")
    + path("M20.8 17.8v-1.6a3.1 3.1 0 0 0-4.2-2.9 5.4 5.4 0 0 1 1.1 3.3v1.2z")
)
