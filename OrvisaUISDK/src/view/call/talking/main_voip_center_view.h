#pragma once

#include "view/call/common/call_views.h"
#include "view/call/talking/main_voip_center_view_ui.h"

namespace client_mirel {

/// The screen inside the window of a connected call.
class MainVoipCenterView : public CallContentView<MainVoipCenterViewUI> {
 public:
  using View::create;

  void create(VariantPtr value) override;
  void bind(std::shared_ptr<ViewModel> model) override;

 private:
  void handleEvent(ViewEventCode code, const VariantPtr& value) override;
};

}  // namespace client_mirel
