/*
 * Adds one radio button per unmute policy to the message box and returns the picked policy with
 * the answer. The pick is kept in policy_, which addChoices fills first and each click replaces.
 */
#include "view/dialogs/mute_message_box_dialog.h"

#include <QRadioButton>

#include "manager/main_meeting_manager.h"
#include "manager/meeting_config_keys.h"

namespace client_mirel {
namespace {

constexpr struct {
  const char* policy;
  const char* text_key;
} kChoices[] = {
    {MeetingConfigKeys::kPolicyAllow, "meeting_mute_all_allow"},
    {MeetingConfigKeys::kPolicyNotAllow, "meeting_mute_all_not_allow"},
    {MeetingConfigKeys::kPolicyApply, "meeting_mute_all_apply"},
};

}  // namespace

void MuteMessageBoxDialogUI::addChoices(QVBoxLayout* column) {
  const auto manager = MainMeetingManager::current();
  // Without a current meeting the "allow" policy is preselected.
  policy_ = manager ? manager->getMuteConfirmConfig() : MeetingConfigKeys::kPolicyAllow;
  for (const auto& choice : kChoices) {
    auto* button = new QRadioButton(Localized(choice.text_key));
    button->setObjectName(QString("choice_") + choice.policy);
    button->setProperty("look", "choice");
    button->setChecked(policy_ == choice.policy);
    // clicked comes from the user and not from setChecked, so preselecting leaves policy_
    // untouched.
    connect(button, &QRadioButton::clicked, this, [this, policy = choice.policy] { policy_ = policy; });
    column->addWidget(button);
  }
}

VariantMap MuteMessageBoxDialogUI::resultOf(MessageBoxButton button) const {
  // The policy is sent whichever button was chosen, so the receiver has to look at "ret" first.
  return {{"ret", button}, {"cancel_mute", policy_}};
}

}  // namespace client_mirel
