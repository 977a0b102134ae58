/*
 * Hands the start or close choice for a reserved meeting to the manager; it publishes nothing, so
 * the dialog gets back only the bool result.
 */
#include "view/view_model/video_reserve_start_view_model.h"

#include "view/view_model/view_model_actions.h"

namespace client_mirel {

bool VideoReserveStartViewModel::dispatch(MainMeetingManager& manager, int id, const VariantPtr& payload) {
  using namespace reserve_action;
  switch (id) {
    case kStartReserveConf:
      manager.StartVideoReserve(payload);
      return true;
    case kCloseReserveConf:
      manager.CloseViedoReserve();
      return true;
    default:
      return false;
  }
}

}  // namespace client_mirel
