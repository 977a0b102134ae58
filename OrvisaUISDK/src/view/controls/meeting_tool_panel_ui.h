#pragma once

#include <optional>

#include "view/controls/floating_panel.h"
#include "view/controls/tool_panel_form.h"

namespace client_mirel {

/// The host's switches for the meeting, its recording and its live broadcast. A panel that hid
/// because the mouse rested is still open, and returns with the next movement.
class MeetingToolPanelUI : public FloatingPanel {
  Q_OBJECT

 public:
  explicit MeetingToolPanelUI(QWidget* parent = nullptr) : FloatingPanel(parent), form_(this) {}
  void setupUi(VariantPtr value) override;
  /// Only an open panel can be shown.
  void setVisible(bool visible) override { QWidget::setVisible(visible && isOpen()); }

  // The window and the plain switches: meeting_tool_panel_ui.cpp.
  void initButtons(const VariantPtr& state);
  /// Opens the panel above the global point "panel_x", "panel_y".
  void setPanelVisible(const VariantPtr& request);
  void removeClientBind(const VariantPtr& /*unused*/) { stopAutoHide(); }
  void updateRedPoint(const VariantPtr& badge);
  void updateInviteOther(const VariantPtr& right);
  void updateCallOther(const VariantPtr& right);
  void updateSpeakerMeetingType(const VariantPtr& type);
  void updateNewMemberMute(const VariantPtr& rule);
  void setMircroMute(const VariantPtr& choice);

  // Recording and live: tool_panel_broadcast.cpp.
  void updateOpenRecord(const VariantPtr& status);
  void updateOpenLive(const VariantPtr& status);
  void updateLiveShare(const VariantPtr& unused);
  void setPanelLiveVisiableRange(const VariantPtr& range);
  void operateFailBind(const VariantPtr& refusal);

 private:
  static constexpr int kWidth = 311;

  static void SetSilently(QCheckBox* box, bool checked);

  void slotTimeOut() override { hide(); }
  /// As after any use of the panel.
  void keepOpen() {
    setOpen(true);
    startTimer();
  }
  void sendSwitch(ViewEventCode code, const char* key, bool on);
  void slotClickCheckAutoMute();
  /// Gives the panel the height of its sections and puts it above the anchor.
  void placePanel();

  void connectBroadcast();
  void showRecording(bool recording);
  void slotClickRecord(bool on);
  void stopRecording();
  void slotClickLive(bool on);
  void livePanelStatus(bool on);
  bool rangeLimited() const;
  void slotClickLiveRange();
  void slotRangeSelect();
  void slotHidePopup();
  void sendLiveLimits(const char* action);
  /// Leading spaces that bring the text to the right edge of the chosen audience's row.
  QString getRightFixedText(QString text) const;
  void padRangeTextAtSetup();
  void slotClickCopy();

  const Ui_MeetingToolPanelUI form_;
  /// Empty until the user first opens the panel; before, it opens where it was made.
  std::optional<QPoint> anchor_;
  bool live_enabled_ = false;
  bool record_enabled_ = false;
  bool live_link_ready_ = false;
};

}  // namespace client_mirel
