#pragma once

#include "view/common/child_view.h"
#include "view/controls/meeting_third_party_ui.h"

namespace client_mirel {

/// The meeting's applications, in a window of their own. Accepts the codes of `apps_event`.
class MeetingThirdPartyView : public ChildView<MeetingThirdPartyUI> {
 public:
  using ChildView::create;
  void create(VariantPtr value) override;
  void bind(std::shared_ptr<ViewModel> model) override;

 private:
  void handleEvent(ViewEventCode code, const VariantPtr& value) override;
};

}  // namespace client_mirel
