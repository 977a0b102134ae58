#include "view/call/common/call_window_ui.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLayout>
#include <QToolButton>

#include "base_view/style_sheets.h"
#include "base_view/view_helper.h"
#include "view/call/common/call_window_succession.h"
#include "view/common/form_parts.h"

namespace client_mirel {

CallWindowUI::CallWindowUI(const char* route_name, const char* title_key, ViewEventCode close_code)
    : close_code_(close_code) {
  setObjectName(route_name);
  setWindowTitle(Localized(title_key));
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_DeleteOnClose);
  form_.setupUi(this);
}

void CallWindowUI::setupUi(VariantPtr value) {
  setFixedSize(kCallWindowSize);
  setCentralWidget(form_.widget);
  central_widget_ = form_.widget;
  frame_container_ = form_.widget_bk;
  title_bar_ = form_.frame_top;
  minimize_button_ = form_.button_min;
  maximize_button_ = form_.button_max;
  restore_button_ = form_.button_restore;
  close_button_ = form_.button_close;
  PXWindow::setupUi(std::move(value));
  // Also keeps a double click from maximising the window.
  setEnableMaxmize(false);
  setTitleVisible(false);
  Restyle(form_.widget_bk, "widget_main_1");
}

QWidget* CallWindowUI::getChildContainer(const std::string& name) {
  if (name == "MainWindow") return this;
  return name == kCallContentContainer ? form_.frame_content : nullptr;
}

void CallWindowUI::adopt(CallScreenUI* screen) {
  screen_ = screen;
  form_.frame_content->layout()->addWidget(screen);
}

void CallWindowUI::present() {
  moveToScreenCenter(this);
  ArriveOnScreen(*this);
  activateWindow();
  if (isMinimized()) showNormal();
}

void CallWindowUI::closeEvent(QCloseEvent* event) {
  if (!screen_) return;
  // A close while the call ends goes ahead at once.
  if (screen_->isEnding()) return screen_->deleteOnCloseUnlessExiting(*this);
  event->ignore();
  notifyView(close_code_);
}

}  // namespace client_mirel
