#pragma once

#include "view/call/common/call_screen_ui.h"

namespace client_mirel {

class VoipCalleeFormUI;
class VoipHeaderFormUI;

/// The window of an incoming call, laid out as the outgoing call's content. Only the first decision
/// counts, whoever makes it.
class VoipCalleeViewUI : public CallScreenUI {
 public:
  VoipCalleeViewUI();

  void setupUi(VariantPtr value) override;
  void initUI(const VariantPtr& record);
  void setAvatarImagePath(const VariantPtr& update);
  /// The caller has given up.
  void delayExitSelf();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void answer(bool with_camera);
  void slotClickCancel();
  void slotWaitingTimeOut();
  bool leaveUnanswered();

  VoipCalleeFormUI* callee_form_ = nullptr;
  VoipHeaderFormUI* header_ = nullptr;
};

}  // namespace client_mirel
