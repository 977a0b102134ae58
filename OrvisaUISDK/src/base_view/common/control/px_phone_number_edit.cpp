#include "base_view/common/control/px_phone_number_edit.h"

#include <QBoxLayout>
#include <QLabel>

#include "base_view/view_helper.h"

namespace client_mirel {

PXPhoneNumberEdit::PXPhoneNumberEdit(QWidget* parent) : QLineEdit(parent) {
  setupUi();
  setupLayout();
}

void PXPhoneNumberEdit::setAreaCode(const QString& code) { area_code_->setText(code); }
QString PXPhoneNumberEdit::getAreaCode() const { return area_code_->text(); }
void PXPhoneNumberEdit::setSepPixmap(const QPixmap& pixmap) { separator_->setPixmap(pixmap); }

void PXPhoneNumberEdit::setupUi() {
  QFont font = getTextFont();
  font.setPointSize(12);
  area_code_ = new QLabel(this);
  area_code_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  area_code_->setFont(font);
  area_code_->setFixedWidth(50);

  separator_ = new QLabel(this);
  separator_->setStyleSheet("background-color:rgb(238, 238, 238)");
  separator_->setFixedSize(1, 20);
}

void PXPhoneNumberEdit::setupLayout() {
  auto* row = new QHBoxLayout(this);
  row->addSpacing(5);
  row->addWidget(area_code_);
  row->addWidget(separator_);
  row->addStretch();
  row->setAlignment(Qt::AlignLeft);
  row->setContentsMargins(0, 0, 0, 8);
  setTextMargins(area_code_->width() + 20, 0, 0, 10);
}

}  // namespace client_mirel
