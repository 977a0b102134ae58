#include "base_view/common/control/msg_box_dialog_ui.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "base_view/view_helper.h"

namespace client_mirel {
namespace {

constexpr int kFontPx = 10;

QToolButton* NewButton(QWidget* parent, const char* name, const char* color, const char* disabled_color) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setFont(getFontInPx(kFontPx, false));
  button->setStyleSheet(QString("QToolButton#%1{border:none;color:rgb(255, 255, 255);border-radius:5px;"
                                "background-color: %2;}"
                                "QToolButton#%1:disabled{background-color:%3}")
                            .arg(name, color, disabled_color));
  button->setFixedSize(64, 24);
  return button;
}

}  // namespace

void MsgBoxDialogUI::setupUi(VariantPtr value) {
  DialogUI::setupUi(value);
  resize(320, 160);

  content_label_ = new QLabel(content_area_);
  content_label_->setFixedSize(280, 36);
  content_label_->setAlignment(Qt::AlignLeft);
  content_label_->setFont(getFontInPx(kFontPx, false));
  content_label_->setStyleSheet("color: black;");
  content_label_->setWordWrap(true);
  content_label_->setTextFormat(Qt::PlainText);

  left_button_ = NewButton(content_area_, "button_left", "red", "red");
  right_button_ = NewButton(content_area_, "button_right", "rgb(70, 141, 212)", "rgb(173,213,253)");
  connect(left_button_, &QToolButton::clicked, this, &MsgBoxDialogUI::leftButtonClick);
  connect(right_button_, &QToolButton::clicked, this, &MsgBoxDialogUI::rightButtonClick);

  setEnableGoback(false);
  setupLayout(value);
  setEnableResize(false);
}

void MsgBoxDialogUI::setupLayout(VariantPtr value) {
  DialogUI::setupLayout(std::move(value));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(left_button_, 0, Qt::AlignVCenter);
  buttons->addSpacing(12);
  buttons->addWidget(right_button_, 0, Qt::AlignVCenter);
  buttons->addSpacing(8);

  auto* column = static_cast<QBoxLayout*>(content_area_->layout());
  column->addSpacing(20);
  column->addWidget(content_label_, 0, Qt::AlignHCenter);
  column->addStretch();
  column->addLayout(buttons);
  column->addSpacing(8);
}

void MsgBoxDialogUI::setContent(const std::string& text) {
  content_label_->setText(QString::fromStdString(text));
}

void MsgBoxDialogUI::setLeftButtonText(const std::string& text) {
  left_button_->setText(QString::fromStdString(text));
}

void MsgBoxDialogUI::setRightButtonText(const std::string& text) {
  right_button_->setText(QString::fromStdString(text));
}

}  // namespace client_mirel
