/*
 * Measures, wraps and shortens text for display. The wrapping and single-line helpers walk the
 * text by whole characters and add up their separate widths, so a surrogate pair is never split.
 * Their metrics come from the shared text font at a given pixel size, while label eliding uses the
 * label's own font.
 */
#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

#include "base_view/common/control/widget_tool.h"
#include "base_view/view_helper.h"

namespace client_mirel {
namespace {

constexpr char kDots[] = "...";
constexpr int kGapPx = 8;
constexpr int kEmbeddedPicturePx = 26;

QFontMetrics Metrics(int pixel_size, bool bold) {
  QFont font = getTextFont(pixel_size);
  font.setBold(bold);
  return QFontMetrics(font);
}

/// The character at `index`: one UTF-16 unit, or both halves of a surrogate pair.
QString CharacterAt(const QString& text, int index) {
  const bool pair =
      text[index].isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate();
  return text.mid(index, pair ? 2 : 1);
}

// A width of 100 stays 100 with an `extra` of 0, and becomes 100 + 20 + 8 = 128 with an `extra` of
// 20.
int WithExtra(int width, int extra) { return extra == 0 ? width : width + extra + kGapPx; }

}  // namespace

void QWidgetTool::setDotInsteadText(QLabel* label, int width) {
  // The shortened text replaces the label's own, so a later call with a larger width cannot bring
  // the rest back.
  label->setText(label->fontMetrics().elidedText(label->text(), Qt::ElideRight, width, Qt::TextShowMnemonic));
}

int QWidgetTool::calculateBreakLine(QString& text, int extra, int pixel_size, int max_width) {
  const QFontMetrics metrics = Metrics(pixel_size, false);
  int line = 0;
  int widest = 0;
  // The size is read again on each pass because the loop inserts into the text.
  for (int index = 0; index < text.size();) {
    const QString character = CharacterAt(text, index);
    index += character.size();
    if (character == "\n") {
      line = 0;
      continue;
    }
    // This character stands for an embedded picture, so it counts with a fixed width instead of a
    // glyph's.
    const bool picture = character[0] == QChar::ObjectReplacementCharacter;
    line += picture ? kEmbeddedPicturePx : metrics.horizontalAdvance(character);
    widest = std::max(widest, line);
    // The character that reaches the limit stays on its line. With a limit of 100 and characters
    // 30 wide, the break follows the fourth and the widest line is 120. The next pass meets the
    // inserted feed and resets the count. No feed is added at the end or before an existing one.
    if (line >= max_width && index < text.size() && text[index] != '\n') text.insert(index, '\n');
  }
  return WithExtra(widest, extra);
}

QString QWidgetTool::setSingleLineRemarks(const std::wstring& text, int indent, int pixel_size, int width,
                                          bool bold) {
  const QFontMetrics metrics = Metrics(pixel_size, bold);
  const QString line = QString::fromStdWString(text).section('\n', 0, 0);
  const int limit = width - kGapPx - indent;
  // The dots are counted from the start, so a cut line still fits with them. With a limit of 82,
  // dots 6 wide and characters 10 wide, seven characters make 76 and the eighth would make 86, so
  // seven are kept.
  int run = metrics.horizontalAdvance(kDots);
  for (int index = 0; index < line.size();) {
    const QString character = CharacterAt(line, index);
    run += metrics.horizontalAdvance(character);
    if (run >= limit) return line.left(index) + kDots;
    index += character.size();
  }
  return line;
}

int QWidgetTool::getSingleLineText(const std::wstring& text, QString& out, int extra, int pixel_size,
                                   bool bold) {
  const QFontMetrics metrics = Metrics(pixel_size, bold);
  // Lines are joined without a space: "ab\ncd" becomes "abcd".
  out = QString::fromStdWString(text).remove('\n').remove('\r');
  int width = 0;
  for (int index = 0; index < out.size();) {
    const QString character = CharacterAt(out, index);
    width += metrics.horizontalAdvance(character);
    index += character.size();
  }
  return WithExtra(width, extra);
}

QString QWidgetTool::setDotInsteadOutRangeText(const std::wstring& text, int max_chars) {
  // A negative count would turn into a huge unsigned one. The dots come on top of the limit:
  // "abcdef" with 3 gives "abc...", and with 6 stays whole.
  const size_t kept = std::max(max_chars, 0);
  return QString::fromStdWString(text.substr(0, kept)) + (text.size() > kept ? kDots : "");
}

int QWidgetTool::calculateLineWidth(const std::wstring& text, int point_size) {
  QFont font = getTextFont();
  font.setPointSize(point_size);
  return QFontMetrics(font).horizontalAdvance(QString::fromStdWString(text));
}

}  // namespace client_mirel
