/*
 * Builds a small drop-down list from translucent, frameless forms that each hold one frame. The
 * menu stacks its rows in a single column and owns them as child widgets. A left press on a row
 * passes the row's id to the menu, which hides itself and then reports the id to its creator.
 * Showing the menu gives it the focus, and losing that focus hides it.
 */
#include "base_view/common/control/custom_menu.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <utility>

#include "base_view/style_sheets.h"

namespace client_mirel {
namespace {

constexpr int kMenuWidth = 100;
constexpr int kRowHeight = 30;
// A negative layout margin makes Qt ask the widget's style for a value.
constexpr int kStyleDefault = -1;

QVBoxLayout* NewColumn(QWidget* owner, const char* name, const QMargins& margins = {}) {
  auto* column = new QVBoxLayout(owner);
  column->setObjectName(name);
  column->setSpacing(0);
  column->setContentsMargins(margins);
  return column;
}

/// Makes `form` a translucent, frameless widget that holds one frame, and returns the frame.
QFrame* SetUpForm(QWidget* form, const char* name, const QSize& size, const char* layout_name) {
  form->setObjectName(name);
  form->resize(size);
  form->setWindowTitle(QCoreApplication::translate(name, "Form"));
  form->setAttribute(Qt::WA_TranslucentBackground);
  // No window type is among these flags, so a form with a parent stays embedded in it, as the rows
  // must.
  form->setWindowFlags(Qt::FramelessWindowHint);
  auto* frame = new QFrame(form);
  frame->setFrameStyle(QFrame::NoFrame | QFrame::Raised);
  NewColumn(form, layout_name)->addWidget(frame);
  return frame;
}

}  // namespace

CustomMenuItem::CustomMenuItem(int id, std::wstring text, MenuCallback on_click, QWidget* parent)
    : QWidget(parent), id_(id), text_(std::move(text)), on_click_(std::move(on_click)) {
  frame_ = SetUpForm(this, "CustomMenuItemUI", {400, 84}, "verticalLayout_2");
  label_ = new QLabel(frame_);
  label_->setAlignment(Qt::AlignCenter);
  label_->setTextFormat(Qt::PlainText);
  NewColumn(frame_, "verticalLayout", {0, 0, kStyleDefault, 0})->addWidget(label_);
  OnModifyUI();
}

void CustomMenuItem::OnModifyUI() {
  setFixedHeight(kRowHeight);
  label_->setText(QString::fromStdWString(text_));
  SetNormalUI();
}

void CustomMenuItem::SetNormalUI() {
  Restyle(frame_, "frame_menu");
  Restyle(label_, "label_100");
}

void CustomMenuItem::SetHoverUI() {
  Restyle(frame_, "frame_menu_hover");
  Restyle(label_, "label_015");
}

void CustomMenuItem::mousePressEvent(QMouseEvent* event) {
  // The base handler is not called, so the press stays accepted and does not travel on to the
  // menu.
  if (event->button() == Qt::LeftButton && on_click_) on_click_(id_);
}

MyMenu::MyMenu(MenuCallback on_choice, QWidget* parent) : QWidget(parent), on_choice_(std::move(on_choice)) {
  frame_ = SetUpForm(this, "CustomMenuFormUI", {489, 597}, "verticalLayout");
  item_layout_ = NewColumn(nullptr, "verticalLayout_main");
  NewColumn(frame_, "verticalLayout_2", {kStyleDefault, 0, 0, 0})->addLayout(item_layout_);
  OnModifyUI();
}

void MyMenu::OnModifyUI() {
  setFixedWidth(kMenuWidth);
  frame_->setObjectName("frame_menu");
  // The rows take no focus themselves, so a press on one leaves the focus with the menu, and the
  // list stays open until the choice is handled.
  setFocusPolicy(Qt::ClickFocus);
}

void MyMenu::AddCustomMenu(int id, const std::wstring& text) {
  item_layout_->addWidget(new CustomMenuItem(
      id, text, [this](int chosen) { Choose(chosen); }, this));
  // Three rows give 30 * (3 + 1) = 120 pixels.
  ++item_count_;
  // The spare row is the padding around the others.
  setFixedHeight(kRowHeight * (item_count_ + 1));
}

void MyMenu::Choose(int id) {
  // Hidden first, so a callback that shows the menu again has the last word.
  hide();
  if (on_choice_) on_choice_(id);
}

void MyMenu::showEvent(QShowEvent* /*event*/) {
  if (!isActiveWindow()) activateWindow();
  setFocus();
}

void MyMenu::focusOutEvent(QFocusEvent* event) {
  // Not close(): closing what Qt takes for the last window would end the event loop.
  hide();
  QWidget::focusOutEvent(event);
}

}  // namespace client_mirel
