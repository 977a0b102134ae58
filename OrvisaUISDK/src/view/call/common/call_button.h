#pragma once

#include "base_view/common/control/px_red_point_button.h"

namespace client_mirel {

namespace call_icon {
inline constexpr char kReject[] = "images/icon-reject-fill-white.svg";
inline constexpr char kAnswer[] = "images/icon-phone-answer-fill-white.svg";
}  // namespace call_icon

/// An icon, with or without a disc behind it, over a centred caption. It widens to fit the caption.
class CallButton : public PXRedPointButton {
 public:
  enum Look { kRedDisc, kGreenDisc, kDarkDisc, kSmallRedDisc, kBare };

  /// `caption_key` is a key of the string table; null for no caption.
  CallButton(const QString& name, Look look, const char* icon, const char* caption_key);

  void setFace(const char* icon, const char* caption_key);

  /// A click disables the button and then calls `receiver`'s `slot`.
  template <class Receiver, class Slot>
  void onSingleClick(Receiver* receiver, Slot slot) {
    connect(this, &QToolButton::clicked, this, [this] { setEnabled(false); });
    connect(this, &QToolButton::clicked, receiver, slot);
  }

 private:
  const Look look_;
};

/// The small button in a corner that changes the size of the call window.
QToolButton* MakeSizeButton(const char* name, bool enlarges);

}  // namespace client_mirel
