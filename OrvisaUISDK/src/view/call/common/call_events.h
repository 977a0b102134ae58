#pragma once

/// The codes that the widgets of a call send to their views, beside those of `router_event`.
namespace client_mirel {

/// The outgoing, incoming and failed call.
namespace ring_event {
enum : int {
  kCancel = 2000,  // b_caller
  kAnswer = 2001,  // ret, isMicMute, isCameraMute
  kForceClose = 2002,
  kSelfClose = 2003,
  kHangUp = 2004,
  kTimeOut = 2005,      // b_caller
  kClickCancel = 2006,  // b_caller
};
}  // namespace ring_event

/// The connected call. The window takes 1010 for itself and passes on what the forms send.
namespace talk_event {
enum : int {
  kHangUp = 1009,
  kChangeWindowSize = 1010,  // to the window: i_viewsize, a CallWindowSize
  kRefresh = 1010,           // to the screen inside it
  kMicrophone = 1011,        // b_open
  kCamera = 1012,            // b_open
  kRefreshMini = 1013,
  kCheckPeerStream = 1015,
  kConnectDuration = 1016,  // connect_during
  kBigPictureHD = 1017,     // b_switch
  kRefreshFull = 1019,
  kControlBar = 1020,  // show_full_ui
};
}  // namespace talk_event

enum class CallWindowSize { kNormal = 1009, kMini = 1010, kFull = 1011 };

}  // namespace client_mirel
