/*
 * Builds a dialog's frame from a title bar, a separator and a content area, and places the window
 * over an anchor. setupUi() creates the parts and setupLayout() stacks them, so it has to run
 * second. Both hand their value on to PXWindow.
 */
#include "base_view/common/control/dialog_ui.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <algorithm>

#include "base_view/view_helper.h"

namespace client_mirel {
namespace {

QVBoxLayout* NewTightColumn(QWidget* owner) {
  auto* column = new QVBoxLayout(owner);
  column->setSpacing(0);
  column->setContentsMargins(0, 0, 0, 0);
  return column;
}

}  // namespace

void DialogUI::setupUi(VariantPtr value) {
  moveToDesktopCenter(this);
  setObjectName("LoginWindow");
  setAutoFillBackground(false);
  setAttribute(Qt::WA_TranslucentBackground);
  setStyleSheet("background-color: transparent;");
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  setTabShape(QTabWidget::Rounded);

  central_widget_ = new QWidget(this);
  central_widget_->setObjectName("central_widget");
  setCentralWidget(central_widget_);
  frame_container_ = new QWidget(central_widget_);
  // The title and the texts are black, so the frame needs a light ground of its own.
  frame_container_->setObjectName("dialog_frame");
  // The id selector keeps the white to this one widget; the parts inside stay transparent and let
  // it show through.
  frame_container_->setStyleSheet("#dialog_frame{background-color:white;}");
  for (QWidget** part : {&title_bar_, &title_separator_, &content_area_})
    *part = new QWidget(frame_container_);
  for (QToolButton** button :
       {&minimize_button_, &maximize_button_, &restore_button_, &close_button_, &goback_button_}) {
    *button = new QToolButton(title_bar_);
  }
  title_label_ = new QLabel(title_bar_);
  debug_label_ = new QLabel(title_bar_);

  PXWindow::setupUi(std::move(value));
  connect(goback_button_, &QToolButton::clicked, this, &DialogUI::gobackClick);
}

void DialogUI::setupLayout(VariantPtr value) {
  PXWindow::setupLayout(std::move(value));
  // The layout installs itself on its owner, so a derived dialog finds this one through
  // content_area_->layout().
  NewTightColumn(content_area_);
  QVBoxLayout* frame = NewTightColumn(frame_container_);
  frame->addWidget(title_bar_);
  frame->addWidget(title_separator_);
  frame->addWidget(content_area_, 1);
}

// On a screen 1920 pixels wide, an anchor centred at x = 1900 and a dialog 400 wide give min(2100,
// 1920) - 400 = 1520. The left and top limits are applied last, so a dialog larger than the screen
// keeps its top left corner visible.
QPoint DialogUI::getProperPos(QWidget* anchor, const QSize& size) {
  const QRect screen = (anchor ? anchor->screen() : QGuiApplication::primaryScreen())->geometry();
  const QPoint center =
      anchor ? QRect(anchor->mapToGlobal(QPoint()), anchor->size()).center() : screen.center();
  // QRect::right() is the last pixel inside the screen, hence the 1.
  const int right = std::min(center.x() + size.width() / 2, screen.right() + 1);
  const int bottom = std::min(center.y() + size.height() / 2, screen.bottom() + 1);
  return {std::max(right - size.width(), screen.left()), std::max(bottom - size.height(), screen.top())};
}

void DialogUI::showProperly(QWidget* anchor) {
  // The position follows from the present size, so resize the dialog before this call.
  move(getProperPos(anchor ? anchor : BaseQtView::getWidgetFromPath(kMainViewPath), this));
  show();
}

}  // namespace client_mirel
