#pragma once

#include <string>

#include "base_view/base_qt_ui.h"
#include "base_view/common/control/px_window.h"
#include "view/call/common/call_screen_ui.h"
#include "view/call/common/ui_main_voip_form.h"

namespace client_mirel {

inline constexpr char kCallContentContainer[] = "FrameContent";

/// The bare window around the outgoing or the connected call.
class CallWindowUI : public BaseQtUI<PXWindow> {
 public:
  void setupUi(VariantPtr value) override;
  QWidget* getChildContainer(const std::string& name);
  /// Places the screen, which must be a child of the content container already.
  void adopt(CallScreenUI* screen);
  /// Shows the window in the middle of its screen, in front of others.
  void present();

 protected:
  /// A request to close the window becomes the view event `close_code`.
  CallWindowUI(const char* route_name, const char* title_key, ViewEventCode close_code);

  void closeEvent(QCloseEvent* event) override;
  /// Layouts place the frame, so `PXWindow` must not.
  void resizeEvent(QResizeEvent* /*event*/) override {}

  Ui_MainVoipFormUI form_;

 private:
  const ViewEventCode close_code_;
  QPointer<CallScreenUI> screen_;
};

}  // namespace client_mirel
