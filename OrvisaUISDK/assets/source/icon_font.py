"""The glyphs of the title bar and the edits, drawn on a 16 x 16 grid with a stroke of one pixel."""

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from shapely.geometry import LineString, Point
from shapely.geometry.polygon import orient
from shapely.ops import unary_union

GRID = 16
UNITS_PER_PIXEL = 64
BASELINE = 14
# 2025-01-01 in the font epoch; a fixed date keeps the files reproducible.
TIMESTAMP = 3818534400


def strokes(*polylines, width=1.0):
    return unary_union(
        [LineString(points).buffer(width / 2, cap_style=3, join_style=2) for points in polylines]
    )


def ring(x, y, radius):
    return Point(x, y).buffer(radius + 0.55).difference(Point(x, y).buffer(radius - 0.55))


def square(left, top, side):
    right, bottom = left + side, top + side
    return [(left, top), (right, top), (right, bottom), (left, bottom), (left, top)]


def cross(low, high, width=1.1):
    return strokes([(low, low), (high, high)], [(high, low), (low, high)], width=width)


def eye():
    lens = Point(8, 11).buffer(7.2).intersection(Point(8, 5).buffer(7.2))
    return lens.boundary.buffer(0.55).union(ring(8, 8, 2))


def glyphs():
    slash = [(2.8, 2.8), (13.2, 13.2)]
    return {
        0xE6EF: strokes([(2.5, 8.5), (13.5, 8.5)]),
        0xE6F0: strokes(square(2.5, 5.5, 8), [(5.5, 5.5), (5.5, 2.5), (13.5, 2.5), (13.5, 10.5), (10.5, 10.5)]),
        0xE6F1: strokes(square(2.5, 2.5, 11)),
        0xE6F2: cross(3, 13),
        0xE6F3: strokes(
            [(2.5, 5.5), (2.5, 2.5), (5.5, 2.5)],
            [(10.5, 2.5), (13.5, 2.5), (13.5, 5.5)],
            [(13.5, 10.5), (13.5, 13.5), (10.5, 13.5)],
            [(5.5, 13.5), (2.5, 13.5), (2.5, 10.5)],
        ),
        0xE6F6: Point(8, 8).buffer(6.5).difference(cross(5.8, 10.2, 1.2)),
        0xE778: strokes([(10.5, 2), (4.5, 8), (10.5, 14)], width=1.4),
        0xE8F5: eye().difference(strokes(slash, width=2.8)).union(strokes(slash, width=1.1)),
        0xE902: eye(),
        0xEB6C: ring(7, 7, 4.5).union(strokes([(10.7, 10.7), (13.6, 13.6)], width=1.1)),
    }


def outline(shape):
    pen = TTGlyphPen(None)
    for polygon in getattr(shape, "geoms", [shape]):
        # Turning the y axis over makes the outer contours clockwise, as TrueType wants them.
        polygon = orient(polygon)
        for contour in (polygon.exterior, *polygon.interiors):
            points = [
                (round(x * UNITS_PER_PIXEL), round((BASELINE - y) * UNITS_PER_PIXEL))
                for x, y in contour.coords[:-1]
            ]
            pen.moveTo(points[0])
            for point in points[1:]:
                pen.lineTo(point)
            pen.closePath()
    return pen.glyph()


def write_font(file, family):
    em = GRID * UNITS_PER_PIXEL
    ascent = BASELINE * UNITS_PER_PIXEL
    shapes = glyphs()
    names = {code: f"uni{code:04X}" for code in shapes}
    outlines = {".notdef": TTGlyphPen(None).glyph()} | {names[code]: outline(shapes[code]) for code in shapes}

    builder = FontBuilder(em, isTTF=True)
    builder.setupHead(unitsPerEm=em, created=TIMESTAMP, modified=TIMESTAMP)
    builder.setupGlyphOrder(list(outlines))
    builder.setupCharacterMap(names)
    builder.setupGlyf(outlines)
    builder.setupHorizontalMetrics({name: (em, getattr(glyph, "xMin", 0)) for name, glyph in outlines.items()})
    builder.setupHorizontalHeader(ascent=ascent, descent=ascent - em)
    builder.setupNameTable({"familyName": family, "styleName": "Regular", "fullName": family, "psName": family})
    builder.setupOS2(
        sTypoAscender=ascent, sTypoDescender=ascent - em, usWinAscent=ascent, usWinDescent=em - ascent, fsType=0
    )
    builder.setupPost()
    builder.save(file)
