#include "view/call/ringing/voip_caller_form_ui.h"

#include <chrono>

#include "view/call/common/call_button.h"
#include "view/call/ringing/voip_calling_form_ui.h"
#include "view/common/form_parts.h"

namespace client_mirel {
namespace {

constexpr std::chrono::milliseconds kTypingPeriod{200};

}  // namespace

VoipCallerFormUI::VoipCallerFormUI()
    : label_(NewLabel("label_002")),
      cancel_(new CallButton(call_shape::kRed, call_icon::kReject, "meeting_cancel", kDiscCaption)),
      calling_text_(Localized("meeting_calling")) {
  setObjectName("VoipCallerForm");
  VoipCallingFormUI::LayOutStatusAndButtons(this, label_)->addWidget(cancel_);
  cancel_->setEnabled(false);
  cancel_->onSingleClick(this, [this] {
    stopTyping();
    emit signalClickCancel();
  });
  refresh_timer_.callOnTimeout(this, &VoipCallerFormUI::slotOnMeetingRefreshTimeOut);
  refresh_timer_.start(kTypingPeriod);
}

void VoipCallerFormUI::enterSuccess() { cancel_->setEnabled(true); }

void VoipCallerFormUI::stopTyping() {
  refresh_timer_.stop();
  label_->clear();
}

void VoipCallerFormUI::slotOnMeetingRefreshTimeOut() {
  label_->setText(calling_text_.left(++shown_count_));
  if (shown_count_ > calling_text_.size()) shown_count_ = 0;
}

}  // namespace client_mirel
