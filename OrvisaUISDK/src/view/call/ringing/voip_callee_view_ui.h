#pragma once

#include "view/call/common/call_screen_ui.h"

namespace client_mirel {

class VoipCalleeFormUI;
class VoipCallingFormUI;

/// The window of an incoming call. Only the first decision counts, whoever makes it.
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
  VoipCallingFormUI* calling_form_ = nullptr;
};

}  // namespace client_mirel
