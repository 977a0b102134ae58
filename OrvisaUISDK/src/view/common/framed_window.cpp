#include "view/common/framed_window.h"

#include <QCloseEvent>
#include <QToolButton>
#include <QWindow>

#include "base_view/common/control/dialog_ui.h"

namespace client_mirel {
namespace {

constexpr int kDialogTitleHeight = 44;
constexpr int kWindowTitleHeight = 48;

}  // namespace

FramedWindow::FramedWindow(const char* name, Kind kind, QWidget* parent) : BaseQtUI(parent), kind_(kind) {
  const bool dialog = kind == Kind::kDialog;
  setObjectName(name);
  central_widget_ = NewFrame(dialog ? "frame_dialog" : "frame_main");
  setCentralWidget(central_widget_);
  title_bar_ = NewFrame(dialog ? "frame_dialog_title" : "frame_title");
  content_area_ = new QWidget;
  QVBoxLayout* column = NewColumn(central_widget_);
  column->addWidget(title_bar_);
  column->addWidget(content_area_, 1);

  QHBoxLayout* bar = NewRow(title_bar_, {dialog ? 24 : 16, 0, 8, 0});
  title_row_ = NewRow(nullptr, {0, 0, 8, 0}, 8);
  bar->addLayout(title_row_, 1);
  addWindowButtons(bar);
  setTitleHeightNormal(dialog ? kDialogTitleHeight : kWindowTitleHeight);
  setTitleHeight(kWindowTitleHeight);
  setEnableResize(!dialog);
  if (dialog) setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  // Otherwise the first button takes the focus, and a stray space bar presses it.
  setFocus();
}

void FramedWindow::addWindowButtons(QHBoxLayout* bar) {
  const struct {
    QToolButton** button;
    const char* name;
    const char* tip;
  } rows[] = {
      {&minimize_button_, "window_minimize_button", "window_minimize"},
      {&maximize_button_, "window_maximize_button", "window_maximize"},
      {&restore_button_, "window_restore_button", "window_restore"},
      {&full_screen_button_, "window_full_screen_button", "window_full_screen"},
      {&close_button_, "window_close_button", "window_close"},
  };
  for (const auto& row : rows) {
    if (kind_ == Kind::kDialog && row.button != &close_button_) continue;
    bar->addWidget(*row.button = new QToolButton);
  }
  PXWindow::setupUi(nullptr);
  for (const auto& row : rows) {
    QToolButton* button = *row.button;
    if (!button) continue;
    button->setObjectName(row.name);
    button->setProperty("look", "window");
    button->setStyleSheet({});  // The base class dresses it for a light title bar.
    button->setToolTip(Localized(row.tip));
    button->setFocusPolicy(Qt::NoFocus);
  }
}

void FramedWindow::setCaption(const QString& caption) {
  setWindowTitle(caption);
  title_row_->addWidget(new ElidedLabel("label_title", caption), 1);
}

void FramedWindow::fitToWidth(int width) {
  ensurePolished();
  const QLayout* column = central_widget_->layout();
  setFixedSize(width, column->hasHeightForWidth() ? column->totalHeightForWidth(width)
                                                  : column->totalSizeHint().height());
}

void FramedWindow::showOver(QWidget* anchor) {
  if (!isVisible()) move(DialogUI::getProperPos(anchor, this));
  if (anchor) {
    // The native window, which the window manager is to keep above the anchor. Not by winId(): that
    // would mark it native, and Qt would then make every child of its parent native too, leaving
    // translucent children such as the recording notice unpainted.
    create();
    windowHandle()->setTransientParent(anchor->window()->windowHandle());
  }
  show();
  raise();
  activateWindow();
}

void FramedWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  closeWindow();
}

void FramedWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Escape) {
    BaseQtUI::keyPressEvent(event);
  } else if (kind_ == Kind::kDialog) {
    closeWindow();
  } else if (full_screen_) {
    fullScreenWindow();
  }
}

}  // namespace client_mirel
