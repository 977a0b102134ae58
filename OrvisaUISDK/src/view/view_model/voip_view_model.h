#pragma once

#include "manager/main_voip_manager.h"
#include "view/view_model/manager_view_model.h"

namespace client_mirel {

/// Serves the window of a connected call. Its actions are those of `voip_action`.
class VoipViewModel : public ManagerViewModel<MainVoipManager> {
 private:
  bool dispatch(MainVoipManager& manager, int id, const VariantPtr& payload) override;
  void registerVoipManager(MainVoipManager& manager);
};

}  // namespace client_mirel
