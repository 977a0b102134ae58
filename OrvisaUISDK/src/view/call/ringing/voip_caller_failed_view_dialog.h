#pragma once

#include "view/call/common/call_views.h"
#include "view/call/ringing/voip_caller_failed_view_ui.h"

namespace client_mirel {

/// The dialog of a call that was refused, met a busy peer or rang out.
class VoipCallerFailedViewDialog : public CallDialogView<VoipCallerFailedViewUI> {
 public:
  using View::create;

  void create(VariantPtr value) override;

 private:
  void handleEvent(ViewEventCode code, const VariantPtr& value) override;
};

}  // namespace client_mirel
