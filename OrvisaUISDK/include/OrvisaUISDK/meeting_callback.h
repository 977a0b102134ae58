#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OrvisaUISDK/export.h"
#include "OrvisaUISDK/meeting_records.h"

namespace OVUISDK {

/// What the SDK tells and asks the host. The SDK never deletes the object, which must outlive the
/// facade.
///
/// Calls come on the GUI thread unless noted, and the UI stands still until they return. Flags are
/// 0 or 1; `is_meeting` is 0 for a one-to-one call. The order of the functions is binary interface.
///
/// The functions that need no override do nothing; their bodies, the table of functions and the type
/// information are in the library, so that a host may declare the class itself.
class OVUISDK_API OVUISDKMeetingCallBack {
 public:
  virtual ~OVUISDKMeetingCallBack();

  /// The ordinary prepare dialog was answered. With `join` 0 the flags are 0 and the title empty.
  virtual void OnPrepareDialogResult(int32_t dialog_type, int32_t join, int32_t microphone_muted,
                                     int32_t camera_muted, const std::string& title,
                                     const std::string& meeting_code) = 0;
  /// The invitation dialog was answered.
  virtual void OnNotifyPrepareDialogResult(int32_t join, int32_t microphone_muted, int32_t camera_muted,
                                           const std::string& title) = 0;
  /// Create the meeting now and hand its credentials to `PrepareCreateMeeting`.
  virtual void OnPrepareCreateRequest() = 0;
  /// The facade takes operations from now on. Comes on a thread of its own, possibly before the
  /// event loop has started.
  virtual void OnInitMeetingSuccess() = 0;
  virtual void OnMeetingWindowShown() = 0;
  virtual void OnLeaveMeeting(const std::string& meeting_uuid, OVUISDKFinishCode code,
                              const std::string& reason) = 0;
  virtual void OnLeaveRoomWithReason(int32_t is_meeting, const std::string& meeting_uuid, int32_t reason_code,
                                     const std::string& reason) = 0;
  /// A request was refused because a window is open already (0 prepare dialog, 1 invitation, 2 meeting,
  /// 3 live view, 4 ringing call, 5 call).
  virtual void OnSessionConflict(const std::string& text, int32_t open_window_kind) = 0;
  /// The UI starts to shut down; `OnUIClosed` follows.
  virtual void OnUIQuit() = 0;
  virtual void OnInviteMember();
  virtual void OnCallMembers(const std::string& meeting_uuid, const std::vector<std::string>& user_ids);
  virtual void OnReserved13() {}
  /// Answer with `UpdateMembers`.
  virtual void OnRequestMemberList();
  virtual void OnHangupMember(const std::string& meeting_uuid, const std::string& user_id);
  /// Carry this setting to every member, the local one included, through `UpdateMeetingConfig`.
  virtual void OnUpdateMeetingConfig(const std::string& meeting_uuid, const std::string& user_id,
                                     const std::string& key, const std::string& value,
                                     const std::string& extra);
  /// The video layout changed; the kind is "pc" or "pcShareCamera".
  virtual void OnUploadLayoutInfo(const std::string& layout, const std::string& kind);
  virtual void OnReserved18() {}
  virtual void OnJoinLive(const std::string& live_url, const std::string& live_text_2,
                          const std::string& live_text_1);
  virtual void OnLeaveLive(const std::string& live_url, const std::string& live_text_2,
                           const std::string& live_text_1);
  virtual void OnShareLiveUrl(const std::string& link);
  virtual void OnEnterRoomSuccess(int32_t is_meeting, const std::string& meeting_uuid) = 0;
  /// The local user accepted or declined an incoming call.
  virtual void OnVoipCallAnswered(int32_t accepted, int32_t microphone_muted, int32_t camera_muted) = 0;
  /// Answers `TestCreateVoip` when a call may start.
  virtual void OnTestCreateVoip(int32_t allowed) = 0;
  virtual void OnVoipRecall(const OVUISDKVoipRecallInfo& info) = 0;
  virtual void OnSoundChecked(int32_t checked) = 0;
  /// Open the broadcast's page.
  virtual void OnLiveNavigateUrl(const std::string& live_url) = 0;
  /// Call every member who is not present.
  virtual void OnCallingAll(const std::string& meeting_uuid, const std::string& meeting_id) = 0;
  virtual void OnStartVideoReserve(const std::string& meeting_id, const std::string& meeting_code,
                                   int64_t meeting_host) = 0;
  /// Answers `TestCreateConference` when a meeting may start.
  virtual void OnTestCreateConference(int32_t allowed) = 0;
  virtual void OnSortAll(const std::string& meeting_uuid, const std::string& meeting_code) = 0;
  virtual void OnOpenThirdApp(const std::string& app) = 0;
  virtual void OnSetLiveLimits(const std::string& meeting_uuid, const std::string& action) = 0;
  /// Answer with `UpdateThirdAppImage`.
  virtual void OnGetThirdAppsImage(const ThirdAppInfo& app) = 0;
  virtual void OnReserved35() {}
  /// Every window is gone and `InitMeeting` is about to return.
  virtual void OnUIClosed() = 0;
  virtual void OnVoipCallTimeout(int32_t is_caller) = 0;
  virtual void OnVoipCallCancelled(int32_t is_caller) = 0;
  virtual void OnVoipPeerStateChanged(const std::string& meeting_uuid, const std::string& peer_id) = 0;
  virtual void OnVoipPeerStreamReady(const std::string& meeting_uuid, const std::string& peer_id,
                                     const std::string& participant_uuid, const std::string& stream_type) = 0;
  /// The meeting window was created, or the call window shown.
  virtual void OnShowVoipDialog(int32_t is_meeting, const std::string& meeting_uuid) = 0;
  virtual void OnVoipConnectDuration(const std::string& meeting_uuid, const std::string& duration) = 0;
  virtual void OnDeviceInitSuccess(int32_t is_meeting, const std::string& meeting_uuid,
                                   int32_t has_microphone, int32_t has_speaker, int32_t camera_on) = 0;
  /// The user switched the own camera (kind 1) or microphone (kind 3).
  virtual void OnSelfMediaStatusChanged(int32_t is_meeting, const std::string& meeting_uuid, int32_t kind,
                                        int32_t open) = 0;
  /// The server reported a change of the user's camera (kind 1) or microphone (kind 3).
  virtual void OnMediaStateChanged(int32_t is_meeting, const std::string& meeting_uuid, int32_t kind,
                                   int32_t open) = 0;
  virtual void OnApplyForTalk(const std::string& meeting_uuid, const std::string& meeting_id) = 0;
  /// Answer with `UpdateAppiedMembers`.
  virtual void OnAppliedMemberList(const std::string& meeting_id) = 0;
  /// Applications to speak were decided. `json` is {"memberIds": [...], "val": decision} and
  /// `user_ids` the same ids joined by commas.
  virtual void OnDealApplyTalk(const std::string& meeting_uuid, const std::string& meeting_id,
                               const std::string& json, int64_t decision, const std::string& user_ids) = 0;
};

}  // namespace OVUISDK
