#pragma once

#include "view/common/framed_window.h"
#include "view/common/widget_view.h"

class QWindow;

namespace client_mirel {

class MeetingHeading;
class StatusMark;
class ToastUI;

class MainMeetingLiveViewUI : public FramedWindow {
 public:
  static constexpr ViewEventCode kOpenPage = 1010;

  MainMeetingLiveViewUI() : FramedWindow("MainMeetingLiveViewUI", Kind::kResizable) {}

  void setupUi(VariantPtr value) override;
  void showLiveInfo(const VariantPtr& info);
  void showAudience(const VariantPtr& audience);
  void showToast(const VariantPtr& toast);
  /// Hands back the window embedded before, hidden but alive. With 0 the area stays empty.
  void embedPlayer(WId window_id);

 private:
  MeetingHeading* heading_ = nullptr;
  StatusMark* audience_ = nullptr;
  QFrame* player_area_ = nullptr;
  ToastUI* toast_ = nullptr;
  WId player_id_ = 0;
  QPointer<QWindow> player_;
  QWidget* player_container_ = nullptr;
};

/// The audience's window, around the host application's player. It is created with a VoidPt whose
/// value is the player's native window id. Closing only hides it.
class MainMeetingLiveView : public WidgetView<MainMeetingLiveViewUI> {
 public:
  using View::create;
  using View::show;
  void create(VariantPtr value) override;
  void show() override;
  void dispose() override;
  void notify(ViewEventCode code, VariantPtr value) override;
  void toast(VariantPtr value) override;

 private:
  void watch(const VariantPtr& player);
  void leave();

  bool watching_ = false;
};

}  // namespace client_mirel
