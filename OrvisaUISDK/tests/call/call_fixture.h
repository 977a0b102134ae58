#pragma once

#include <QAbstractButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "base_view/common/control/px_red_point_button.h"
#include "manager/main_voip_manager.h"
#include "meeting_application/routes.h"
#include "support/meeting_window.h"

namespace client_mirel {

using Calls = std::vector<std::string>;

/// How long the window of a call that ends, placed or under way, stays to say why.
inline constexpr std::chrono::milliseconds kExitDelay{2000};

/// The incoming call's window bears the name of its layout, not its route name.
inline constexpr char kIncomingCallWindow[] = "VoipCallingForm";

/// The real call screens behind the facade. The user is "user-me" and the peer "user-peer".
class CallFixture : public test_support::SdkFixture {
 protected:
  CallFixture() {
    call_.voip_text_2 = "tag";
    call_.meeting_code = gui_.meeting_code = "code";
    call_.self_id = "user-me";
    call_.self_name = "Morgan Ellis";
    call_.peer_id = "user-peer";
    call_.peer_name = Text("meeting_cancel") == "Cancel" ? "Priya Raman" : "欧阳晓明";
    call_.peer_info = Text("meeting_cancel") == "Cancel" ? "Office of the Treasury" : "财政局 预算处";
    call_.isVideo = true;
  }

  QWidget& PlaceCall() {
    call_.type = 0;
    sdk().ShowVoipCallingDialog(call_);
    return Window(route::kVoipCaller);
  }
  QWidget& ReceiveCall() {
    call_.type = 1;
    sdk().ShowVoipCallingDialog(call_);
    return Window(kIncomingCallWindow);
  }
  void Relay(const std::string& key, const std::string& user_id = "user-peer") {
    sdk().UpdateMeetingConfig(user_id, key, "", call_.meeting_code);
  }

  /// The call buttons all bear the name that the style sheet selects, so a test finds them by caption:
  /// `what` is a key of the string table, or "corner" and a digit for the small buttons in the top right
  /// corner of the visible form, counted from the left. Anything else is an object name.
  static void Click(const QWidget& root, const QString& what) {
    if (!IsCallButton(what)) return SdkFixture::Click(root, what);
    QAbstractButton& button = Find<QAbstractButton>(root, what);
    if (!test_support::ProcessEventsUntil([&] { return button.isEnabled(); })) {
      throw std::runtime_error("waited in vain for " + what.toStdString() + " to be enabled");
    }
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
  }
  template <class Widget = QWidget>
  static Widget& Find(const QWidget& root, const QString& what) {
    if (!IsCallButton(what)) return SdkFixture::Find<Widget>(root, what);
    QAbstractButton* found = nullptr;
    if (!test_support::ProcessEventsUntil(
            [&] { return (found = VisibleCallButton(root, what)) != nullptr; })) {
      throw std::runtime_error("waited in vain for " + what.toStdString());
    }
    return dynamic_cast<Widget&>(*found);
  }
  /// Visible or not.
  static QAbstractButton& Captioned(const QWidget& root, const char* key) {
    for (QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
      if (button->accessibleName() == Text(key)) return *button;
    }
    throw std::runtime_error(std::string("no button captioned ") + key);
  }

  /// Another open screen, so that the end of a call does not end the UI.
  void KeepUiAlive() { sdk().ShowVideoReserveStartDialog({}); }

  [[nodiscard]] static bool Says(const QWidget& window, const char* key) {
    return test_support::ProcessEventsUntil([&] { return Shows(window, Text(key)); });
  }

  /// Short for the screens that are made from now on, yet longer than a screen's first sound may hold the
  /// UI thread: without a sound server the search for an output takes seconds under a sanitizer, and a
  /// screen that timed out within that one turn of the loop would never be seen open.
  void ShortenTimeOut() { time_out_.emplace("SARVANE_QNLIVE_CALL_TIMEOUT_SECONDS", "15"); }

  OVUISDK::OVUISDKVoipDlgParam call_;
  OVUISDK::OVUISDKGuiConfig gui_;

 private:
  static bool IsCallButton(const QString& what) {
    return what.startsWith("meeting_") || what.startsWith("corner");
  }

  static QAbstractButton* VisibleCallButton(const QWidget& root, const QString& what) {
    std::vector<QAbstractButton*> corner;
    for (QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
      if (!button->isVisible()) continue;
      if (button->accessibleName() == Text(what.toUtf8().constData())) return button;
      if (qobject_cast<QToolButton*>(button) && !qobject_cast<PXRedPointButton*>(button))
        corner.push_back(button);
    }
    if (!what.startsWith("corner")) return nullptr;
    std::sort(corner.begin(), corner.end(), [&](QAbstractButton* left, QAbstractButton* right) {
      return left->mapTo(&root, QPoint()).x() < right->mapTo(&root, QPoint()).x();
    });
    const auto index = static_cast<size_t>(what.mid(6).toInt());
    return index < corner.size() ? corner[index] : nullptr;
  }

  std::optional<test_support::ScopedEnv> time_out_;
};

}  // namespace client_mirel
