#pragma once

#include <string>

#include "view/dialogs/message_box_dialog.h"

namespace client_mirel {

class MuteMessageBoxDialogUI : public MessageBoxDialogUI {
 public:
  MuteMessageBoxDialogUI() : MessageBoxDialogUI("MuteMessageBoxDialogUI") {}

 protected:
  void addChoices(QVBoxLayout* column) override;
  VariantMap resultOf(MessageBoxButton button) const override;

 private:
  std::string policy_;
};

/// A message box that also asks whether muted members may unmute themselves. Its answer has
/// "cancel_mute" too: "allow", "not_allow" or "apply".
class MuteMessageBoxDialog : public QuestionDialog<MuteMessageBoxDialogUI> {};

}  // namespace client_mirel
