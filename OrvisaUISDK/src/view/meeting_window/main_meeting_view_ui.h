/*
 * Gives the meeting window its outer frame and a set of calls through which outside code changes
 * what it shows. Child screens fetch their container by name, while toasts and applications to
 * speak are passed straight on to the notices. The footer pointer starts as null and the notices
 * start empty, and the inline methods dereference both unchecked, so they may be called only once
 * the window's widgets have been built.
 */
#pragma once

#include <QTimer>
#include <optional>
#include <vector>

#include "view/common/framed_window.h"
#include "view/meeting_window/window_notices.h"

namespace client_mirel {

class MeetingFooter;
class MeetingHeading;
class StatusMark;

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
  void showTalkApplyToast(const QString& name, long count) { notices_->showApplyToast(name, count); }
  void hideTalkApplyToast() { notices_->hideApplyToast(); }
  void showToast(const VariantPtr& toast) { notices_->showToast(toast); }
  MeetingFooter& footer() const { return *footer_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void hoverMove(QHoverEvent* event) override;

 private:
  void setupTitleBar();
  QWidget* newSharingBar();
  void setupFooter();
  void setMemberListVisible(bool visible);
  void arrangeCenter();

  QTimer poll_timer_;
  bool user_is_host_ = false;
  MeetingHeading* heading_ = nullptr;
  StatusMark* record_mark_ = nullptr;
  StatusMark* live_mark_ = nullptr;
  QLabel* talking_label_ = nullptr;
  QPushButton* panel_button_ = nullptr;
  QWidget* sharing_bar_ = nullptr;
  QFrame* frame_center_ = nullptr;
  QFrame* frame_right_ = nullptr;
  // Each entry turns null by itself when its layer is deleted, so a layer may go without telling
  // the window, and an entry has to be tested before use.
  std::vector<QPointer<QWidget>> video_layers_;
  MeetingFooter* footer_ = nullptr;
  // Optional because the notices cannot be made without the window and its centre, and the centre
  // is still null while this object is constructed.
  std::optional<WindowNotices> notices_;
};

}  // namespace client_mirel
