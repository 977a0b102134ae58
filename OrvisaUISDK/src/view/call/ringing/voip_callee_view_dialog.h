#pragma once

#include "view/call/common/call_views.h"
#include "view/call/ringing/voip_callee_view_ui.h"

namespace client_mirel {

/// The dialog of an incoming call.
class VoipCalleeViewDialog : public CallDialogView<VoipCalleeViewUI> {
 public:
  using View::create;

  void create(VariantPtr value) override;

 private:
  void handleEvent(ViewEventCode code, const VariantPtr& value) override;
};

}  // namespace client_mirel
