#pragma once

#include <QTimer>
#include <vector>

#include "view/common/framed_window.h"

namespace client_mirel {

class ApplySpeakToastUI;
class MeetingFooter;
class MeetingHeading;
class StatusMark;
class ToastUI;

/// The meeting window's frame: title bar, sharing bar, footer and the two containers that its
/// child screens fill.
class MainMeetingViewUI : public FramedWindow {
 public:
  MainMeetingViewUI() : FramedWindow("MainMeetingViewUI", Kind::kResizable) {}

  void setupUi(VariantPtr value) override;
  QWidget* getChildContainer(const std::string& name) const;
  /// Keeps a widget of the centre as large as the centre, and below the footer.
  void addVideoLayer(QWidget* layer);

  void startPolling();
  void stopPolling();

  void showMeetingInfo(const VariantPtr& info);
  void setMaster(const VariantPtr& master);
  bool userIsHost() const { return user_is_host_; }
  void setTalkingName(const QString& name);
  void setLiveOpen(bool open);
  void setAudience(const QString& count);
  void setMeetingRecordStatus(const VariantPtr& status);
  void setSharing(bool sharing);
  void showMemberList();
  void showTalkApplyToast(const QString& name, long count);
  void hideTalkApplyToast();
  void showToast(const VariantPtr& toast);
  MeetingFooter& footer() const { return *footer_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hoverMove(QHoverEvent* event) override;

 private:
  void setupTitleBar();
  QWidget* newSharingBar();
  void setupFooter();
  void setMemberListVisible(bool visible);
  void arrangeCenter();
  void placeApplyToast();

  QTimer poll_timer_;
  bool user_is_host_ = false;
  bool recording_notice_given_ = false;
  MeetingHeading* heading_ = nullptr;
  StatusMark* record_mark_ = nullptr;
  StatusMark* live_mark_ = nullptr;
  QLabel* talking_label_ = nullptr;
  QPushButton* panel_button_ = nullptr;
  QWidget* sharing_bar_ = nullptr;
  QFrame* frame_center_ = nullptr;
  QFrame* frame_right_ = nullptr;
  std::vector<QPointer<QWidget>> video_layers_;
  MeetingFooter* footer_ = nullptr;
  ToastUI* toast_ = nullptr;
  ApplySpeakToastUI* apply_toast_ = nullptr;
};

}  // namespace client_mirel
