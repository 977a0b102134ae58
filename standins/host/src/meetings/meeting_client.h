/*
 * Receives the SDK's callbacks and moves their effects onto one worker thread. An override packs
 * its arguments into a JSON array and passes them to Handle or PassOn, which queue an announcement
 * for the console and then, if there is one, a reaction. Reactions go to the meeting flow, the
 * call flow or the relay link, and the flows in turn use ui_ to show windows and relay_ to send
 * messages. The members refer to one another, so the order in which they are declared is part of
 * the design.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "OrvisaUISDK/meeting_callback.h"
#include "console.h"
#include "meetings/call_flow.h"
#include "meetings/meeting_flow.h"

namespace host {

/// One user's meetings and calls. It joins three parties: the console's orders and the relay's messages
/// (meeting_client.cpp), and the SDK's callbacks (meeting_client_callbacks.cpp).
class MeetingClient final : public OVUISDK::OVUISDKMeetingCallBack {
 public:
  /// Offers the orders "sign_in", "start_meeting", "join_meeting" and "call".
  explicit MeetingClient(Console& console);
  ~MeetingClient() override;

  // The reference points into this client, so whoever keeps it, such as the window orders and the
  // thread that calls Stop, must be done with it before the client is destroyed.
  MeetingUi& ui() { return ui_; }

 private:
  using Text = const std::string&;

  void OfferOnWorker(const std::string& name, std::function<void(const Json&)> order);
  void Receive(const Json& message);
  /// Announces a callback on the console and then reacts to it, both on the worker.
  void Handle(const char* callback, Json arguments, std::function<void()> reaction = nullptr);
  /// The same for a callback that only the relay can answer.
  void PassOn(const char* callback, Json arguments, const char* type, Json fields = Json::object());

  void OnInitMeetingSuccess() override;
  // Unlike the other callbacks, this one and OnInitMeetingSuccess also act on the calling thread,
  // because the change to the application pointer cannot wait for the worker.
  void OnUIQuit() override;
  void OnUIClosed() override;

  void OnTestCreateConference(int32_t allowed) override;
  void OnPrepareCreateRequest() override;
  void OnPrepareDialogResult(int32_t dialog_type, int32_t join, int32_t microphone_muted,
                             int32_t camera_muted, Text title, Text meeting_code) override;
  // Ends in the same MeetingFlow::OnPrepared as the callback above, which gets a dialog type and a
  // meeting code besides but only announces them.
  void OnNotifyPrepareDialogResult(int32_t join, int32_t microphone_muted, int32_t camera_muted,
                                   Text title) override;
  void OnEnterRoomSuccess(int32_t is_meeting, Text uuid) override;
  void OnLeaveMeeting(Text uuid, OVUISDK::OVUISDKFinishCode code, Text reason) override;

  void OnRequestMemberList() override;
  void OnUpdateMeetingConfig(Text uuid, Text user_id, Text key, Text value, Text extra) override;
  void OnHangupMember(Text uuid, Text user_id) override;
  void OnCallMembers(Text uuid, const std::vector<std::string>& user_ids) override;
  void OnCallingAll(Text uuid, Text meeting_id) override;
  void OnApplyForTalk(Text uuid, Text meeting_id) override;
  void OnAppliedMemberList(Text meeting_id) override;
  void OnDealApplyTalk(Text uuid, Text meeting_id, Text json, int64_t decision, Text user_ids) override;
  void OnGetThirdAppsImage(const OVUISDK::ThirdAppInfo& app) override;

  void OnTestCreateVoip(int32_t allowed) override;
  void OnVoipCallAnswered(int32_t accepted, int32_t microphone_muted, int32_t camera_muted) override;
  void OnVoipCallTimeout(int32_t is_caller) override;
  void OnVoipCallCancelled(int32_t is_caller) override;
  void OnVoipRecall(const OVUISDK::OVUISDKVoipRecallInfo& info) override;

  // These need no answer.
  void OnSessionConflict(Text text, int32_t open_window) override { Handle(__func__, {text, open_window}); }
  // __func__ is the bare method name, so the console sees "OnShowVoipDialog" with an array such as
  // [1, "abc"]. Renaming an override therefore changes what the console prints.
  void OnShowVoipDialog(int32_t is_meeting, Text uuid) override { Handle(__func__, {is_meeting, uuid}); }
  void OnMeetingWindowShown() override { Handle(__func__, {}); }
  void OnDeviceInitSuccess(int32_t is_meeting, Text uuid, int32_t has_microphone, int32_t has_speaker,
                           int32_t camera_on) override {
    Handle(__func__, {is_meeting, uuid, has_microphone, has_speaker, camera_on});
  }
  void OnLeaveRoomWithReason(int32_t is_meeting, Text uuid, int32_t code, Text reason) override {
    Handle(__func__, {is_meeting, uuid, code, reason});
  }
  void OnSelfMediaStatusChanged(int32_t is_meeting, Text uuid, int32_t kind, int32_t open) override {
    Handle(__func__, {is_meeting, uuid, kind, open});
  }
  void OnMediaStateChanged(int32_t is_meeting, Text uuid, int32_t kind, int32_t open) override {
    Handle(__func__, {is_meeting, uuid, kind, open});
  }
  // The braces matter even for one value: they make an array, so a checked of 1 is announced as
  // [1] and not as a bare 1.
  void OnSoundChecked(int32_t checked) override { Handle(__func__, {checked}); }
  void OnUploadLayoutInfo(Text layout, Text kind) override { Handle(__func__, {layout, kind}); }
  void OnVoipPeerStateChanged(Text uuid, Text peer_id) override { Handle(__func__, {uuid, peer_id}); }
  void OnVoipPeerStreamReady(Text uuid, Text peer_id, Text participant, Text stream_type) override {
    Handle(__func__, {uuid, peer_id, participant, stream_type});
  }
  void OnVoipConnectDuration(Text uuid, Text duration) override { Handle(__func__, {uuid, duration}); }

  // Here a real host opens a window of its own: a member picker, a browser, a player.
  void OnStartVideoReserve(Text id, Text code, int64_t chair) override {
    Handle(__func__, {id, code, chair});
  }
  void OnInviteMember() override { Handle(__func__, {}); }
  void OnSortAll(Text uuid, Text meeting_code) override { Handle(__func__, {uuid, meeting_code}); }
  void OnOpenThirdApp(Text app) override { Handle(__func__, {app}); }
  void OnShareLiveUrl(Text link) override { Handle(__func__, {link}); }
  void OnSetLiveLimits(Text uuid, Text action) override { Handle(__func__, {uuid, action}); }
  void OnLiveNavigateUrl(Text url) override { Handle(__func__, {url}); }
  // The texts are announced in the order in which they arrive, with second before first.
  void OnJoinLive(Text url, Text second, Text first) override { Handle(__func__, {url, second, first}); }
  void OnLeaveLive(Text url, Text second, Text first) override { Handle(__func__, {url, second, first}); }

  // Not owned: the console must outlive the client, which Run ensures by creating it first.
  Console& console_;
  // Declared above ui_, which is built with a reference to it and posts to it.
  Worker worker_;
  // Takes `this` while the members below do not exist yet, so no callback may arrive before the
  // constructor has finished.
  MeetingUi ui_{this, worker_};
  // Destroyed before ui_ and worker_, so the link's reader thread is joined while both still
  // exist.
  RelayLink relay_;
  // Both flows keep references to ui_ and relay_ and must stay below them, so that they are built
  // later and destroyed earlier.
  MeetingFlow meeting_{ui_, relay_};
  CallFlow call_{ui_, relay_};
};

}  // namespace host
