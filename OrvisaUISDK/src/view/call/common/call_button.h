#pragma once

#include "base_view/common/control/px_red_point_button.h"

namespace client_mirel {

namespace call_icon {
inline constexpr char kReject[] = "images/icon-reject-fill-white.svg";
inline constexpr char kAnswer[] = "images/icon-phone-answer-fill-white.svg";
}  // namespace call_icon

/// The host's style sheet selects the call buttons by these names; the second is that of the failed
/// call's buttons.
inline constexpr char kCallButtonName[] = "toolbutton_bk_001";
inline constexpr char kFailedCallButtonName[] = "toolbutton_bk_002";

/// Where a call button draws its layers, in its own coordinates.
struct CallButtonShape {
  QSize size;
  const char* disc;
  QRect disc_rect;
  const char* pressed_disc;
  QRect icon_rect;
};

namespace call_shape {
extern const CallButtonShape kRed;
extern const CallButtonShape kDark;
extern const CallButtonShape kAnswer;
extern const CallButtonShape kVoiceAnswer;
extern const CallButtonShape kMicrophone;
extern const CallButtonShape kCamera;
extern const CallButtonShape kSmallRed;
}  // namespace call_shape

/// The caption under a disc of 48 pixels.
inline constexpr QRect kDiscCaption(12, 52, 36, 24);

/// An icon, with or without a disc behind it, over a caption, all in a fixed size.
class CallButton : public PXRedPointButton {
 public:
  /// `caption_key` is a key of the string table; null for no caption.
  CallButton(const CallButtonShape& shape, const char* icon, const char* caption_key, QRect caption_rect,
             const char* name = kCallButtonName);

  /// A caption that would run past the button's edge from `caption_rect` is centred, and made smaller
  /// or shortened as far as it must be to fit.
  void setFace(const char* icon, const char* caption_key, QRect caption_rect);

  /// A click disables the button and then calls `receiver`'s `slot`.
  template <class Receiver, class Slot>
  void onSingleClick(Receiver* receiver, Slot slot) {
    connect(this, &QToolButton::clicked, this, [this] { setEnabled(false); });
    connect(this, &QToolButton::clicked, receiver, slot);
  }

 private:
  const CallButtonShape& shape_;
};

/// The small button in a corner that changes the size of the call window.
QToolButton* MakeSizeButton(bool enlarges);

}  // namespace client_mirel
