/*
 * Builds a call's buttons from a shape, an icon and a caption out of the string table. The shape
 * fixes the size and the places of disc and icon; setFace fits the caption to that width, and can
 * be called again to change icon and caption while the disc stays.
 */
#include "view/call/common/call_button.h"

#include <QFontMetrics>
#include <QIcon>

#include "base_view/view_helper.h"
#include "view/common/form_parts.h"

namespace client_mirel {
namespace {

constexpr int kCaptionPx = 12;
constexpr int kSmallestCaptionPx = 9;
constexpr QSize kSizeButton(16, 16);

constexpr char kRedDisc[] = "images/icon_bg_fill_circle_red.svg";
constexpr char kDeepRedDisc[] = "images/icon_bg_fill_circle_red_deep.svg";
constexpr char kDarkDisc[] = "images/icon_bg_fill_circle_dark.svg";

struct Caption {
  QString text;
  QRect rect;
  int px;
};

// Tries the given rectangle at 12 pixels, then a smaller font down to 9, then an ellipsis. In a
// button 48 wide with the caption at x = 12, a text of 36 stays there, as 12 + 36 = 48. One of 40
// would end at 52, but it fits the room of 46 and is centred at x = 4 without shrinking.
Caption FitCaption(const QString& text, QRect rect, int button_width) {
  int px = kCaptionPx;
  int width = QFontMetrics(getTextFont(px)).horizontalAdvance(text);
  // Up to the edge, since the painter breaks a text between words where it outgrows the rectangle, and
  // measures in fractions of a pixel.
  const auto to_edge = [button_width](QRect area) {
    // QRect::right() is x + width - 1, so the last column of a button 48 wide is 47.
    area.setRight(std::max(area.right(), button_width - 1));
    return area;
  };
  if (rect.x() + width <= button_width) return {text, to_edge(rect), px};
  // A pixel to spare on either side, for the antialiased edges of the outer letters.
  const int room = button_width - 2;
  while (width > room && px > kSmallestCaptionPx) {
    width = QFontMetrics(getTextFont(--px)).horizontalAdvance(text);
  }
  const QFontMetrics metrics(getTextFont(px));
  // Still too wide here means that the font is already at its smallest.
  const QString shown = width > room ? metrics.elidedText(text, Qt::ElideRight, room) : text;
  width = metrics.horizontalAdvance(shown);
  return {shown, to_edge(QRect((button_width - width) / 2, rect.y(), width, rect.height())), px};
}

}  // namespace

namespace call_shape {
// A button keeps a reference to its shape, so a shape must outlive its buttons. Icons sit in the
// middle of their disc: 12 + 24 + 12 = 48.
const CallButtonShape kRed{{48, 69}, kRedDisc, {0, 0, 48, 48}, kDeepRedDisc, {12, 12, 24, 24}};
const CallButtonShape kDark{{48, 69}, kDarkDisc, {0, 0, 48, 48}, kDarkDisc, {12, 12, 24, 24}};
const CallButtonShape kAnswer{
    {58, 69}, "images/icon_bg_fill_circle_green.svg", {5, 0, 48, 48}, "", {17, 12, 24, 24}};
const CallButtonShape kVoiceAnswer{{58, 51}, "", {}, "", {17, 2, 24, 24}};
const CallButtonShape kMicrophone{{36, 45}, "", {}, "", {7, 2, 24, 24}};
const CallButtonShape kCamera{{40, 45}, "", {}, "", {7, 2, 24, 24}};
const CallButtonShape kSmallRed{{24, 24}, kRedDisc, {0, 0, 24, 24}, kDeepRedDisc, {6, 6, 12, 12}};
}  // namespace call_shape

CallButton::CallButton(const CallButtonShape& shape, const char* icon, const char* caption_key,
                       QRect caption_rect, const char* name)
    : shape_(shape) {
  setObjectName(name);
  setFixedSize(shape.size);
  setCursor(Qt::PointingHandCursor);
  setBkImage(shape.disc, shape.disc_rect);
  setPressedBkImage(shape.pressed_disc);
  setFace(icon, caption_key, caption_rect);
}

void CallButton::setFace(const char* icon, const char* caption_key, QRect caption_rect) {
  const QString text = caption_key ? Localized(caption_key) : QString();
  const Caption caption = FitCaption(text, caption_rect, shape_.size.width());
  // The full text, even where the drawn caption is shortened.
  setAccessibleName(text);
  setImage(icon, shape_.icon_rect);
  setDrawText(caption.text, caption.rect, caption.px, Qt::white);
}

// The button has no parent yet; the caller has to give it one or delete it.
QToolButton* MakeSizeButton(bool enlarges) {
  auto* button = new QToolButton;
  button->setObjectName(kCallButtonName);
  button->setFixedSize(kSizeButton);
  button->setIconSize(kSizeButton);
  button->setCursor(Qt::PointingHandCursor);
  button->setIcon(
      QIcon(enlarges ? "images/icon-full-screen-line.svg" : "images/icon-reduce-screen-line.svg"));
  return button;
}

}  // namespace client_mirel
