/*
 * Builds the common frame of the call screens: the header at the top, the given lower form at the
 * bottom, and a stretch between them that takes the spare height. New details and avatars go
 * straight to the header. LayOutStatusAndButtons() arranges such a lower form separately.
 */
#include "view/call/ringing/voip_calling_form_ui.h"

#include "view/call/common/call_screen_ui.h"
#include "view/call/common/voip_header_form_ui.h"
#include "view/common/form_parts.h"

namespace client_mirel {

VoipCallingFormUI::VoipCallingFormUI(QWidget* lower_form, Backdrop backdrop, const QSize& size,
                                     QWidget* parent)
    : QWidget(parent), header_(new VoipHeaderFormUI(VoipHeaderFormUI::kLarge)) {
  setObjectName("VoipCallingForm");
  setFixedSize(size);
  auto* frame = NewFrame(backdrop == kDarkPanel ? "frame_bk_1" : "frame");
  NewColumn(this, {10, 10, 10, 10})->addWidget(frame);
  auto* column = NewColumn(frame, {40, 30, 30, 20});
  column->addWidget(header_);
  column->addStretch();
  column->addWidget(lower_form);
}

void VoipCallingFormUI::updateInfo(const VariantPtr& record) { header_->updateInfo(record); }

void VoipCallingFormUI::setAvatarImagePath(const VariantPtr& update) { header_->setAvatarImagePath(update); }

QBoxLayout* VoipCallingFormUI::LayOutStatusAndButtons(QWidget* form, QLabel* status) {
  // Margin 60, status 24 and gap 70 put the buttons at least 154 below the top, which leaves them
  // up to 86 of the 240.
  form->setFixedHeight(240);
  // A fixed height keeps the buttons still while the text changes from one font to another.
  status->setFixedHeight(24);
  status->setAlignment(Qt::AlignCenter);
  // Has no parent yet; addLayout() below gives it to the column.
  auto* buttons = NewRow(nullptr, {}, 80);
  buttons->setAlignment(Qt::AlignHCenter);
  auto* column = NewColumn(form, {0, 60, 0, 0});
  column->addWidget(status);
  column->addSpacing(70);
  column->addLayout(buttons);
  column->addStretch();
  return buttons;
}

}  // namespace client_mirel
