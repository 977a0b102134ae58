#pragma once

#include "view/view_model/property_keys.h"

/// The actions and properties of the two call view models, in the notation of view_model_actions.h.
namespace client_mirel {

inline constexpr char kVoipCallingViewModel[] = "VoipCallingViewModel";
inline constexpr char kVoipViewModel[] = "VoipViewModel";

namespace calling_action {
enum : int {
  kInitUI = 5000,      // subscribes
  kCancelVoip = 5001,  // b_caller Bool; for the callee also ret Bool
  kAcceptVoip = 5002,  // ret, isMicMute, isCameraMute Bool
  kSelfCloseVoip = 5003,
  kHangUp = 5004,
  kTimeOut = 5005,      // b_caller Bool
  kClickCancel = 5006,  // b_caller Bool
  kReportDAU = 5007,
};
}  // namespace calling_action

namespace voip_action {
enum : int {
  kInitUI = 5000,      // subscribes -> init_ui
  kSwitchInfo = 5001,  // -> init_ui
  kExitVoip = 5002,
  kOpenMicro = 5003,             // b_open Bool
  kOpenCamera = 5004,            // b_open Bool
  kOpenMini = 5005,              // -> init_mini
  kCheckPeerStreamReady = 5006,  // once it is -> stop_check_peer, init_ui, start_voip_time
  kConnectDuring = 5007,         // connect_during String
  kFullInfo = 5008,              // -> init_full
  kEnableBigClientHD = 5009,     // b_switch Bool
  kReportDAU = 5010,
};
}  // namespace voip_action

// The call view models also publish kInitUi, kLeaveRoomReason and kRemoveClientBind.
namespace property {
inline constexpr char kSelfRender[] = "self_render";         // self_render VoidPt
inline constexpr char kEnterSuccess[] = "enter_success";     // null
inline constexpr char kInitMini[] = "init_mini";             // peer_info, peer_render
inline constexpr char kInitFull[] = "init_full";             // the same, and self_info, self_render
inline constexpr char kVoipToast[] = "voip_toast";           // messageType, message
inline constexpr char kVoipReconnect[] = "voip_reconnect";   // b_reconnect, b_self
inline constexpr char kStopCheckPeer[] = "stop_check_peer";  // null
inline constexpr char kStartVoipTime[] = "start_voip_time";  // null
}  // namespace property

}  // namespace client_mirel
