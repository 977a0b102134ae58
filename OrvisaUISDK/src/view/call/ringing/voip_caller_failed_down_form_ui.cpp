#include "view/call/ringing/voip_caller_failed_down_form_ui.h"

#include "base_view/common/control/tone_player.h"
#include "manager/voip_user_info.h"
#include "view/call/common/call_button.h"
#include "view/call/ringing/voip_calling_form_ui.h"
#include "view/common/form_parts.h"

namespace client_mirel {
namespace {

constexpr CallFailure kFailures[] = {
    {call_status::kRefused, "meeting_voip_calling_error_refuse", tone::kHangUp},
    {call_status::kSystemCallAnswer, "meeting_voip_calling_error_system_call_answer", tone::kOnPhone},
    {call_status::kInCall, "meeting_voip_calling_error_in_call", tone::kOnPhone},
    {call_status::kInMeeting, "meeting_voip_calling_error_in_call", tone::kOnPhone},
    {call_status::kTimeout, "meeting_voip_calling_error_timeout", tone::kHangUp, true},
};

}  // namespace

CallFailure CallFailure::Of(const std::string& status) {
  for (const CallFailure& failure : kFailures) {
    if (status == failure.status) return failure;
  }
  return {"", nullptr, tone::kHangUp};
}

VoipCallerFailedDownFormUI::VoipCallerFailedDownFormUI()
    : label_(NewLabel("label_003")),
      recall_(new CallButton(call_shape::kDark, "images/icon_phone_line.svg", "meeting_voip_recall",
                             {0, 52, 48, 24}, kFailedCallButtonName)) {
  setObjectName("VoipCallerFailedDownForm");
  auto* close = new CallButton(call_shape::kRed, "images/icon_close_line.svg", "meeting_voip_close",
                               kDiscCaption, kFailedCallButtonName);
  QBoxLayout* buttons = VoipCallingFormUI::LayOutStatusAndButtons(this, label_);
  buttons->addWidget(recall_);
  buttons->addWidget(close);
  recall_->hide();
  recall_->onSingleClick(this, &VoipCallerFailedDownFormUI::signalClickRecall);
  close->onSingleClick(this, &VoipCallerFailedDownFormUI::signalClickClose);
}

void VoipCallerFailedDownFormUI::setStatus(const CallFailure& failure) {
  if (failure.text_key) label_->setText(Localized(failure.text_key));
  recall_->setVisible(failure.offers_recall);
}

}  // namespace client_mirel
