#pragma once

#include <QTimer>

#include "base_view/base_qt_ui.h"
#include "view/controls/auto_hide_timer.h"

class BubbleTipsWidget;

namespace client_mirel {

class PXRedPointButton;

/// The buttons at the bottom of the meeting window. They hide while the mouse rests.
class MeetingToolBarUI : public BaseQtUI<QWidget> {
  Q_OBJECT

 public:
  enum Mode { kHost = 0, kMember = 1, kLiveAudience = 2 };

  explicit MeetingToolBarUI(QWidget* parent = nullptr);
  void setupUi(VariantPtr value) override;

  // Handlers of the view model's properties.
  void showMeetingInfo(const VariantPtr& info);
  void stopShare(const VariantPtr& /*unused*/) { openShareState(false); }
  void initMicroVideo(const VariantPtr& state);
  void setMediaState(const VariantPtr& event);
  void setNoTalk(const VariantPtr& rule);
  void setNeedApplyTalk(const VariantPtr& rule);
  void setMasterOpenMicro(const VariantPtr& order);
  void applyTalkResult(const VariantPtr& result);
  void enterRoomSuccess(const VariantPtr& devices);
  void updateMeetingInfo(const VariantPtr& info);
  void setCameraOpen(const VariantPtr& order);
  void updateRedPoint(const VariantPtr& badge);
  void removeClientBind(const VariantPtr& unused);

  void setMeetingType(Mode mode);
  /// Shows the toolbar and puts off its hiding.
  void startTimer();
  void openShareState(bool sharing);
  /// Centres the toolbar near the bottom of an area of "width" and "height".
  void setToolPosition(const VariantPtr& area);

 public slots:
  void slotClickMicro();
  void slotClickVideo();
  void slotClickShare();
  void slotClickPanel();
  void slotClickApply();
  void slotClickExit();
  void slotTimeOut();
  void slotOnMeetingRefreshTimeOut();

 protected:
  void mouseMoveEvent(QMouseEvent* /*event*/) override { startTimer(); }

 private:
  void setMicroOpen(bool open);
  void takeTalkRule(bool must_apply);
  void endHostsOpening();
  void setMicroIcon();
  void setVideoOpen(bool open);
  void showApplyHintOnce();
  void placeApplyHint();

  PXRedPointButton* micro_button_ = nullptr;
  PXRedPointButton* video_button_ = nullptr;
  PXRedPointButton* share_button_ = nullptr;
  PXRedPointButton* panel_button_ = nullptr;
  PXRedPointButton* apply_button_ = nullptr;
  QPointer<BubbleTipsWidget> bubble_;  ///< Belongs to the window.
  bool hint_preference_read_ = false;

  bool micro_open_ = true;
  bool video_open_ = true;
  bool share_open_ = false;
  bool audio_enable_ = true;
  bool no_talk_ = false;
  bool need_apply_ = false;
  bool master_open_micro_ = false;
  /// The latest rule to arrive, which binds again once the host's opening ends; `need_apply_` is what
  /// binds now.
  bool rule_need_apply_ = false;

  AutoHideTimer hide_timer_;
  QTimer refresh_timer_;
};

}  // namespace client_mirel
