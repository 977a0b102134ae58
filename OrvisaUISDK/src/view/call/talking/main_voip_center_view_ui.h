#pragma once

#include <QElapsedTimer>

#include "view/call/common/call_events.h"
#include "view/call/common/call_screen_ui.h"

class QFrame;
class QLabel;

namespace client_mirel {

class CallBarForm;
class CallPicture;
class VoipMainFormUI;
class VoipMainFullFormUI;
class VoipMainMiniFormUI;
class VoipMainVideoFormUI;

/// The connected call: one party large and the other in a small frame, in any of three sizes.
class MainVoipCenterViewUI : public CallScreenUI {
 public:
  explicit MainVoipCenterViewUI(QWidget* parent);

  // main_voip_center_view_ui.cpp: the course of the call.

  void setupUi(VariantPtr value) override;
  void delayDispose() override;
  void initUI(const VariantPtr& call);
  void initFull(const VariantPtr& call);
  void enterSuccess(const VariantPtr& unused);
  void stopCheckPeerStream(const VariantPtr& unused);
  void startVoipTime(const VariantPtr& unused);
  void waitingReconnect(const VariantPtr& change);
  void showVoipToast(const VariantPtr& message) { showToast(message); }
  void showCallerStatus(const VariantPtr& status);
  void showWattingSystemCall();
  void showRecoverFromSystemCall();
  /// Ends the call, but not before the room has been entered.
  void peerCancel();
  void leaveRoom(const VariantPtr& unused);

  // main_voip_center_view_ui_layout.cpp: pictures, forms and sizes.

  void initMini(const VariantPtr& peer);
  void showControlBar(const VariantPtr& request);
  void removeClientBind(const VariantPtr& unused);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void noteWhoIsPresent(const VariantPtr& call);

  void setupLayout();
  void showParties(const VariantPtr& call, CallBarForm& form);
  void slotSwitchInfo();
  void slotChangeWinSize(bool b_mini);
  void slotChangeWinFull(bool b_full);
  void changeSize(CallWindowSize size);

  CallPicture* big_picture_ = nullptr;
  CallPicture* small_picture_ = nullptr;
  QFrame* small_frame_ = nullptr;
  QLabel* swap_overlay_ = nullptr;
  VoipMainFormUI* main_form_ = nullptr;
  VoipMainFullFormUI* full_form_ = nullptr;
  VoipMainMiniFormUI* mini_form_ = nullptr;
  VoipMainVideoFormUI* video_form_ = nullptr;
  CallWindowSize size_ = CallWindowSize::kNormal;
  /// The user is in the big picture.
  bool swapped_ = false;

  bool entered_ = false;
  /// The call has been described once, and the wait for the peer has begun.
  bool waiting_ = false;
  /// Both parties have been seen in the room.
  bool accepted_ = false;
  bool peer_cancelled_ = false;
  QElapsedTimer connection_clock_;
  QTimer* wait_timer_ = nullptr;
  QTimer* peer_check_timer_ = nullptr;
  QTimer* own_reconnect_timer_ = nullptr;
  QTimer* peer_reconnect_timer_ = nullptr;
  QTimer* reconnect_toast_timer_ = nullptr;
  QTimer* waiting_notice_ = nullptr;
  QTimer* accepted_notice_ = nullptr;
  const char* reconnect_notice_key_ = nullptr;
};

}  // namespace client_mirel
