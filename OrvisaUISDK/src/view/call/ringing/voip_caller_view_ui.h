#pragma once

#include "view/call/common/call_screen_ui.h"

namespace client_mirel {

class CallPicture;
class VoipCallerFormUI;
class VoipCallingFormUI;

/// What the caller sees until the peer answers: who is called, over the caller's own camera.
class VoipCallerViewUI : public CallScreenUI {
 public:
  explicit VoipCallerViewUI(QWidget* parent);

  void setupUi(VariantPtr record) override;

  void initUI(const VariantPtr& record);
  void setAvatarImagePath(const VariantPtr& update);
  void selfRender(const VariantPtr& value);
  void enterSuccess(const VariantPtr& unused);
  void leaveRoom(const VariantPtr& unused);
  void removeClientBind(const VariantPtr& /*unused*/) { clearBindRender(); }
  // The own camera stays through delayDispose(): the window stays until the next one is on the screen.

  /// Gives up like the cancel button, but the host hears only of the end of the call.
  void forceClose();

 private:
  void slotClickCancel();
  bool beginCancel();
  bool beginExit(const char* notice_key);
  void clearBindRender();

  CallPicture* preview_ = nullptr;
  VoipCallerFormUI* caller_form_ = nullptr;
  VoipCallingFormUI* calling_form_ = nullptr;
  QTimer* wait_timer_ = nullptr;
};

}  // namespace client_mirel
