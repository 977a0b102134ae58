/*
 * Connects the window of a running call to the call manager in both directions. Commands such as
 * opening the microphone go straight to the manager, while requests for information are answered
 * by publishing a property instead of returning a value. The init action subscribes to the
 * manager's callbacks and must precede the rest if the view is to hear of later changes.
 */
#include "view/view_model/voip_view_model.h"

#include "view/view_model/voip_actions.h"

namespace client_mirel {

bool VoipViewModel::dispatch(MainVoipManager& manager, int id, const VariantPtr& payload) {
  using namespace voip_action;
  switch (id) {
    case kInitUI:
      registerVoipManager(manager);
      // The snapshot follows the subscription, so no refresh can fall between the two. Refreshes
      // arrive under this same property, so one handler in the view serves both.
      publish(property::kInitUi, manager.getVoipInfo());
      return true;
    case kSwitchInfo:
      // Publishes the snapshot again without subscribing a second time, which is what sets it
      // apart from kInitUI.
      publish(property::kInitUi, manager.getVoipInfo());
      return true;
    case kExitVoip:
      manager.exitVoip();
      return true;
    case kOpenMicro:
      manager.openSelfMicro(payload);
      return true;
    case kOpenCamera:
      manager.openSelfCamera(payload);
      return true;
    case kOpenMini:
      publish(property::kInitMini, manager.getMiniInfo());
      return true;
    case kCheckPeerStreamReady:
      manager.checkPeerStreamReady();
      return true;
    case kConnectDuring:
      manager.connectDuring(payload);
      return true;
    case kFullInfo:
      // Same data as kInitUi under another property, so the view can tell which layout is wanted.
      publish(property::kInitFull, manager.getVoipInfo());
      return true;
    case kEnableBigClientHD:
      manager.enableBigClientHD(payload);
      return true;
    case kReportDAU:
      manager.ReportDAUEvent(payload);
      return true;
    default:
      return false;
  }
}

void VoipViewModel::registerVoipManager(MainVoipManager& manager) {
  subscribe(manager, {
                         {&MainVoipManager::regRefreshVoipInfoCallBack, property::kInitUi},
                         {&MainVoipManager::regLeaveRoomWithReasonCallBack, property::kLeaveRoomReason},
                         {&MainVoipManager::regVoipToast, property::kVoipToast},
                         {&MainVoipManager::regVoipWaitingConnectCallBack, property::kVoipReconnect},
                         {&MainVoipManager::regEnterSuccess, property::kEnterSuccess},
                         {&MainVoipManager::regRemoveMeetingClientBind, property::kRemoveClientBind},
                         {&MainVoipManager::regCheckPeerStreamReadyCallBack, property::kStopCheckPeer},
                         {&MainVoipManager::regStartVoipTimeCallBack, property::kStartVoipTime},
                     });
}

}  // namespace client_mirel
