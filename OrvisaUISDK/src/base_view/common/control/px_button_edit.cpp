#include "base_view/common/control/px_button_edit.h"

#include <QBoxLayout>
#include <QPushButton>

#include "base_view/view_helper.h"

namespace client_mirel {
namespace {

constexpr int kEyePx = 16;

}  // namespace

PXButtonEdit::PXButtonEdit(const QString& text, QWidget* parent)
    : QLineEdit(parent), button_(new QPushButton(text, this)) {
  setTextButton();
  addButton();
}

PXButtonEdit::PXButtonEdit(QWidget* parent) : QLineEdit(parent), button_(new QPushButton(this)) {
  setEyeOpen(true);
  addButton();
  connect(button_, &QPushButton::clicked, this, &PXButtonEdit::setEyeOpen);
}

void PXButtonEdit::setEyeOpen(bool) {
  eye_open_ = !eye_open_;
  setEchoMode(eye_open_ ? Normal : Password);
  button_->setText(iconFontString(eye_open_ ? glyph::kEyeOpen : glyph::kEyeClosed));
  setIconSize({kEyePx, kEyePx});
}

void PXButtonEdit::setIconSize(const QSize& size) {
  button_->setIconSize(size);
  button_->setFont(getFontIcon(kEyePx));
  setIconButton();
}

void PXButtonEdit::addButton() {
  connect(button_, &QPushButton::clicked, this, &PXButtonEdit::buttonClicked);
  button_->setFocusPolicy(Qt::NoFocus);
  button_->setCursor(Qt::ArrowCursor);

  auto* row = new QHBoxLayout(this);
  // The style's own vertical margins would leave an edit of ordinary height no room for a button.
  row->setContentsMargins(0, 0, 8, 0);
  row->addStretch();
  row->addWidget(button_);
  row->setAlignment(Qt::AlignRight);
  setTextMargins(0, 0, button_->width(), 0);
}

void PXButtonEdit::setTextButton() {
  setButtonSize(button_, getTextContentWidthInWidget(this, button_->text()));
}

void PXButtonEdit::setIconButton() {
  setButtonSize(button_, button_->iconSize().width());
  button_->setFlat(true);
  button_->setStyleSheet("border:0px;padding:-1;");
}

}  // namespace client_mirel
