#pragma once

#include "manager/main_voip_manager.h"
#include "view/view_model/manager_view_model.h"

namespace client_mirel {

/// Serves the outgoing, incoming and failed call. Its actions are those of `calling_action`.
class VoipCallingViewModel : public ManagerViewModel<MainVoipManager> {
 private:
  bool dispatch(MainVoipManager& manager, int id, const VariantPtr& payload) override;
  void registerVoipManager(MainVoipManager& manager);
};

}  // namespace client_mirel
