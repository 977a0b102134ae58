#pragma once

#include <memory>
#include <optional>
#include <string>

#include "manager/manager_instance.h"
#include "manager/session_manager.h"
#include "manager/subscriber_lists.h"
#include "manager/voip_user_info.h"

namespace client_mirel {

class MainVoipManager;
/// Reached only through `ManagerInstance`.
inline std::shared_ptr<MainVoipManager> main_voip_manager_instance_;

/// Runs one one-to-one call, which is a room with two participants. The caller enters the room at
/// once; the callee may join it while it rings, but enters only after answering. GUI thread only.
class MainVoipManager : public SessionManager,
                        public ManagerInstance<MainVoipManager, main_voip_manager_instance_> {
 public:
  // Subscribers are forgotten when the call ends. view/view_model/voip_actions.h lists the payloads.
  ORVISA_EVENT(regLeaveRoomWithReasonCallBack, notifyLeaveRoomWithReasonCallBack, lists_, true)
  ORVISA_EVENT(regVoipToast, notifyVoipToast, lists_, b_voip_connected_ && !b_voip_finish_)
  ORVISA_EVENT(regSelfRenderCallBack, notifySelfRenderCallBack, lists_, true)
  ORVISA_EVENT(regRefreshVoipInfoCallBack, notifyRefreshVoipInfoCallBack, lists_, true)
  ORVISA_EVENT(regVoipWaitingConnectCallBack, notifyVoipWaitingConnectCallBack, lists_, true)
  ORVISA_EVENT(regEnterSuccess, notifyEnterSuccess, lists_, true)
  ORVISA_EVENT(regRemoveMeetingClientBind, notifyRemoveMeetingClientBind, lists_, true)
  ORVISA_EVENT(regCheckPeerStreamReadyCallBack, notifyCheckPeerStreamReadyCallBack, lists_, true)
  ORVISA_EVENT(regStartVoipTimeCallBack, notifyStartVoipTimeCallBack, lists_, true)

  // main_voip_manager.cpp: set-up, joining, and the user's own media.

  void setZarvVoipLogPath(const std::string& folder) { setLogPath(folder); }
  void setZarvVoipCallBack(OVUISDK::OVUISDKMeetingCallBack* callback) { meeting_callback_ = callback; }
  void initZarvVoip(const OVUISDK::OVUISDKGuiConfig& gui_config,
                    const OVUISDK::OVUISDKMeetingConfig& meeting_config);
  void actionMeetingConfig(const std::string& user_id, const std::string& key, const std::string& value,
                           const std::string& meeting_code);

  /// "self_info" and "peer_info" point to the party records, "self_render" and "peer_render" to the
  /// participants, who are null while unknown and are freed after RemoveMeetingClientBind.
  VariantPtr getVoipInfo();
  /// The peer's two entries alone.
  VariantPtr getMiniInfo();
  /// Once the peer has a stream, asks for its video and starts the talk time.
  void checkPeerStreamReady();
  void openSelfMicro(const VariantPtr& request) { switchOwnMedia(kAudioMedia, request); }
  void openSelfCamera(const VariantPtr& request) { switchOwnMedia(kVideoMedia, request); }
  void enableBigClientHD(const VariantPtr& request);
  void connectDuring(const VariantPtr& report);
  void ReportDAUEvent(const VariantPtr& /*scene*/) {}

  // voip_manager_ringing.cpp: from the first ring to the answer or the failure.

  void showVoipCallingDialog(const OVUISDK::OVUISDKVoipDlgParam& param);
  void updateAvatarImage(const std::string& user_id, const std::string& image_path);
  void acceptVoipCalling(const VariantPtr& answer);
  void cancelVoipCalling(const VariantPtr& side);
  void clickCancel(const VariantPtr& side);
  void timeOut(const VariantPtr& side);
  void hangUp() { stopOwnMedia(); }
  void closeCalleeDialog();
  void refuseVoip() { updateVoipCallerStatus("", call_status::kRefused); }
  void updateVoipCallerStatus(const std::string& detail, const std::string& status);
  void voipRecall();

  // voip_manager_leave.cpp

  /// The user ends the call, for both sides.
  void exitVoip();
  /// Leaves without telling anyone.
  void selfCloseVoip() { leaveVoipClear(); }
  void shutDown();

 private:
  void joinVoip();
  void switchOwnMedia(MediaKind kind, const VariantPtr& request);
  void refreshScreens() { notifyRefreshVoipInfoCallBack(getVoipInfo()); }
  const std::string& callId() const { return meeting_config_.meeting_uuid; }

  void joinWhileRinging(const OVUISDK::OVUISDKVoipDlgParam& param);
  void showVoipDialog();
  void showVoipCallingFailedDialog(const std::string& status);
  void rememberForRecall();

  // voip_manager_notices.cpp: what the conference service reports.
  void registerServiceCallbacks();
  void enterRoomSuccess();
  void deviceInitSuccess();
  void netWeak(OVFeedClient* client);
  void execVideoDependNet(OVFeedClient* client, bool open);
  void netConnectStatus(bool /*connected*/) {}
  void refreshJoin();
  void addClient(OVFeedClient* client);
  void removeClient(OVFeedClient* client);
  void stateCallBack(const VariantPtr& state);
  void takeClient(OVFeedClient* client);
  void clientOnline(OVFeedClient* client);
  void mediaChanged(OVFeedClient* client, MediaKind kind, bool open);
  void showOwnPreview();

  void leaveRoomWithReason(int code, const std::string& text);
  void leaveMeetingWithCode(const std::string& text);
  void clearAndReportEnd(const std::string& text);
  void leaveVoipClear();
  /// Leaves the room and frees its participants; the parties and the subscribers stay.
  void dropRoom();

  /// Set by the end of a call, and cleared only by the start of the next.
  bool b_voip_finish_ = false;
  /// The call has been answered, and its window opened.
  bool b_voip_connected_ = false;
  bool b_self_reconnecting_ = false;
  bool b_peer_reconnecting_ = false;
  /// The server's confirmation of the user's last switch is still to be passed to the host.
  bool b_self_media_switched_ = false;
  OVFeedClient* self_client_ = nullptr;
  OVFeedClient* peer_client_ = nullptr;
  VoipUserInfo self_info_;
  VoipUserInfo peer_info_;
  /// Names the call in configuration messages until `initZarvVoip` brings the real code.
  std::optional<std::string> ringing_code_;
  std::string joined_meeting_uuid_;
  OVUISDK::OVUISDKVoipRecallInfo recall_info_;
  SubscriberLists lists_;
};

}  // namespace client_mirel
