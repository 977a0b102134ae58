#include "view/call/common/call_button.h"

#include <QFontMetrics>
#include <algorithm>

#include "base_view/view_helper.h"
#include "view/common/form_parts.h"

namespace client_mirel {
namespace {

constexpr int kCaptionPx = 12;
constexpr int kCaptionHeight = 24;
constexpr QSize kSizeButton(16, 16);

constexpr char kRed[] = "images/icon_bg_fill_circle_red.svg";
constexpr char kDeepRed[] = "images/icon_bg_fill_circle_red_deep.svg";

struct Shape {
  const char* disc;
  const char* pressed_disc;
  QSize size;  ///< Without a wide caption; the width is also the disc's diameter.
  int icon_size;
  int icon_top;
  int caption_top;
};

// In the order of CallButton::Look.
constexpr Shape kShapes[] = {
    {kRed, kDeepRed, {48, 69}, 24, 12, 52},
    {"images/icon_bg_fill_circle_green.svg", "", {48, 69}, 24, 12, 52},
    {"images/icon_bg_fill_circle_dark.svg", "", {48, 69}, 24, 12, 52},
    {kRed, kDeepRed, {24, 24}, 12, 6, 0},
    {"", "", {40, 47}, 24, 2, 30},
};

}  // namespace

CallButton::CallButton(const QString& name, Look look, const char* icon, const char* caption_key)
    : look_(look) {
  setObjectName(name);
  setCursor(Qt::PointingHandCursor);
  setPressedBkImage(kShapes[look].pressed_disc);
  setFace(icon, caption_key);
}

void CallButton::setFace(const char* icon, const char* caption_key) {
  const Shape& shape = kShapes[look_];
  const QString caption = caption_key ? Localized(caption_key) : QString();
  // The slack keeps a rounded-down width from wrapping the last word.
  const int caption_width = QFontMetrics(getTextFont(kCaptionPx)).horizontalAdvance(caption) + 2;
  const int diameter = shape.size.width();
  const int width = std::max(diameter, caption_width);
  const auto centred = [width](int top, int w, int h) { return QRect((width - w) / 2, top, w, h); };

  setFixedSize(width, shape.size.height());
  setAccessibleName(caption);
  setBkImage(shape.disc, centred(0, diameter, diameter));
  setImage(icon, centred(shape.icon_top, shape.icon_size, shape.icon_size));
  setDrawText(caption, centred(shape.caption_top, caption_width, kCaptionHeight).translated(1, 0), kCaptionPx,
              Qt::white);
}

QToolButton* MakeSizeButton(const char* name, bool enlarges) {
  auto* button = new PXRedPointButton;
  button->setObjectName(name);
  button->setFixedSize(kSizeButton);
  button->setCursor(Qt::PointingHandCursor);
  button->setImage(enlarges ? "images/icon-full-screen-line.svg" : "images/icon-reduce-screen-line.svg",
                   QRect({}, kSizeButton));
  return button;
}

}  // namespace client_mirel
