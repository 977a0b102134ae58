#pragma once

#include "view/call/common/call_screen_ui.h"

namespace client_mirel {

class VoipCallerFailedDownFormUI;
class VoipCallingFormUI;

/// The window that says why a call failed. After a recall it stays until the new call replaces it.
class VoipCallerFailedViewUI : public CallScreenUI {
 public:
  VoipCallerFailedViewUI();

  void setupUi(VariantPtr record) override;
  /// Takes the header's keys and "status".
  void initUI(const VariantPtr& record);
  void setAvatarImagePath(const VariantPtr& update);
  /// What the close button does.
  void forceClose();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void slotClickRecall();

  VoipCallerFailedDownFormUI* down_form_ = nullptr;
  VoipCallingFormUI* calling_form_ = nullptr;
};

}  // namespace client_mirel
