#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "manager/grid_pages.h"
#include "manager/layout_description.h"
#include "manager/manager_instance.h"
#include "manager/meeting_events.h"
#include "manager/meeting_rules/grid_rule.h"
#include "manager/meeting_rules/host_role.h"
#include "manager/meeting_rules/layout_upload.h"
#include "manager/meeting_rules/live_rule.h"
#include "manager/meeting_rules/meeting_rights.h"
#include "manager/meeting_rules/meeting_session.h"
#include "manager/meeting_rules/meeting_settings.h"
#include "manager/meeting_rules/member_order.h"
#include "manager/meeting_rules/own_media.h"
#include "manager/meeting_rules/pending_updates.h"
#include "manager/meeting_rules/sharing_rule.h"
#include "manager/meeting_rules/video_reception.h"
#include "manager/member_roster.h"
#include "manager/session_manager.h"
#include "meeting_application/routes.h"

namespace client_mirel {

class MainMeetingManager;
/// Reached only through `ManagerInstance`.
inline std::shared_ptr<MainMeetingManager> main_meeting_manager_instance_;

/// Keeps the state of one meeting, between the host application, the conference service and the
/// view models.
///
/// Everything runs on the GUI thread: the facade and `relay` carry other threads' calls there. An
/// operation that the state or the user's role does not allow does nothing. One that takes a
/// payload throws `std::logic_error` on a malformed one, before it has changed anything.
///
/// Each group of operations lives in the source file that its remark names; the state of the
/// meeting's rules lives in the classes of `meeting_rules/`.
class MainMeetingManager : public SessionManager,
                           public MeetingEvents,
                           public ManagerInstance<MainMeetingManager, main_meeting_manager_instance_> {
 public:
  using Members = std::vector<OVUISDK::OVUISDKMeetingMember>;

  // Start-up and joining: main_meeting_manager.cpp
  MainMeetingManager();
  void setOrvisaCallBack(OVUISDK::OVUISDKMeetingCallBack* callback);
  void setOrvisaLogPath(const std::string& folder) { setLogPath(folder); }
  void SetMeetingLanguage(const std::string& string_table_path);
  /// Takes the configuration and creates the meeting window, which then calls `joinMeeting`.
  void initOrvisa(const OVUISDK::OVUISDKGuiConfig& gui_config,
                  const OVUISDK::OVUISDKMeetingConfig& meeting_config);
  /// Joins in the background; the room is entered only once `initOrvisa` has asked for it.
  void joinMeeting();
  void enterSuccess();
  bool isMaster() const { return host_role_.isMaster(); }
  void ReportDAUEvent(const VariantPtr& /*scene*/) {}

  // Leaving: meeting_manager_leave.cpp
  void exitMeeting(const VariantPtr& choice);
  /// Ends the meeting for the others; the user stays in it until `exitMeeting`.
  void hangupMeeting(const VariantPtr& choice);
  void shutDown();

  // Members: meeting_manager_members.cpp
  const MemberRoster& roster() const { return roster_; }
  void updateMeetingMemberList(Members members);
  void updateAvatarImage(const std::string& user_id, const std::string& image_path);
  void meetingUpdateTalkingName();
  void updateOnlineMemberListAfterDragDrop(const VariantPtr& order);
  /// These five only raise their event with {"client"}. No screen needs them, as the screens poll.
  void updateRenderViewContent(void* client) const;
  void clientRenderViewOnMainScreen(void* client) const;
  void addOnlineMeetingMember(OVFeedClient* client) const;
  void removeOnlineMeetingMember(OVFeedClient* client) const;
  void updateOnlineMeetingMemberInfo(OVFeedClient* client) const;

  // Pages and pins: meeting_manager_grid.cpp
  void pageChanged(int page);
  void updateResizeGrid();
  void meetingCallingOut();
  void unlockClientAndNotify(OVFeedClient* client, int pin_state);
  void watchHim(const VariantPtr& request);
  void allWatchHim(const VariantPtr& request);

  // What the screens ask: meeting_manager_queries.cpp
  VariantPtr getMeetingInitInfo() const;
  VariantPtr getMeetingToolPanelInit() const;
  VariantPtr getMeetingInitMicroVideoState() const;
  VariantPtr getMeetingThirdPartyAppsInit();
  VariantPtr getMeetingPublisher() const;
  void getMeetingUserName(const VariantPtr& answer) const;
  VariantPtr getMeetingCanInvite() const;
  /// "allow", "not_allow" or "apply".
  std::string getMuteConfirmConfig() const;
  /// The five update queries report a change once, and answer null when there is none.
  VariantPtr meetingUpdateInMain();
  VariantPtr meetingUpdateInRightBar();
  VariantPtr meetingUpdateInCenter();
  VariantPtr meetingUpdateInShare(const VariantPtr& view_state);
  VariantPtr meetingUpdateToolBar(const VariantPtr& view_state);
  void meetingInitToast();

  // Configuration messages from the host application: meeting_manager_config.cpp
  /// `extra` is the code of the meeting or live broadcast that is meant.
  void actionMeetingConfig(const std::string& user_id, const std::string& key, const std::string& value,
                           const std::string& extra);
  void updateHostConfig(const OVUISDK::OVUISDKMeetingConfig& rules);

  // What the meeting's host orders: meeting_manager_moderation.cpp
  void setSpeakerOpen(bool on);
  void setAllowCall(bool on);
  void setAllowInvite(bool on);
  void setNoTalkOpen(bool on);
  void setAutoMuteOpen(bool on);
  void setLiveOpen(bool on);
  void setMeeingRecord(const VariantPtr& request);
  /// False mutes, here and in `setEveryoneMute`.
  void setMuteOpen(bool open);
  void setEveryoneMute(bool open, const std::string& policy);
  /// Everyone's camera.
  void setVideoOpen(bool open);
  void memberMicrophone(const VariantPtr& request);
  void memberCamera(const VariantPtr& request);
  void meetingCallingAll();
  void meetingSortAll();
  /// These five send in any role; the host application decides.
  void memberSetMaster(const VariantPtr& request);
  void memberRemove(const VariantPtr& request);
  void hangupMember(const std::string& user_id);
  void callMembers(const VariantPtr& request);
  void inviteMember();

  // The user's own media: meeting_manager_media.cpp
  void setMicroOpenStatusSelf(bool open);
  void setVideoOpenStatusSelf(bool open);
  /// The user agreed to open the own camera.
  void setVideoOpen();
  void speakMute();
  void updateVideoDefinition(int level);
  void doSoundChecked(const VariantPtr& request);

  // Screen sharing: meeting_manager_share.cpp
  void checkShareOpenStatus();
  void setShareOpenStatus(bool open);
  void smallItemClickShowBigScreen(const VariantPtr& tile);
  void shareReturnMeeting();

  // Dialogs before a meeting: meeting_manager_dialogs.cpp
  void showPrepareDialog(const OVUISDK::OVUISDKPrepareDlgParam& param);
  void PreCreateMeeting(const OVUISDK::OVUISDKPrepareDlgParam& param);
  void closePrepareDialog(bool is_notify);
  void selfClosePrepareDialog(const VariantPtr& dialog);
  void hangUpPrepareDialog() { stopOwnMedia(); }
  void ShowVideoReserveStartDialog(const OVUISDK::OVUISDKReserveStartDlgParam& param);
  /// With `keep_ui` the UI does not quit even if this was its last screen.
  void CloseVideoReserveStartDialog(bool keep_ui);
  void CloseViedoReserve() { CloseVideoReserveStartDialog(false); }
  void StartVideoReserve(const VariantPtr& meeting);

  // Live broadcasts: meeting_manager_live.cpp
  /// The live window that stands in the way, or `kNoOpenScreen` when this one opens.
  OpenScreenKind showMeetingLive(const OVUISDK::OVUISDKLiveDetail& detail);
  void cefOpenAppList(const OVUISDK::OVUISDKLiveDetail& detail);
  /// Also tells the host that the broadcast is being joined.
  VariantPtr getMeetingLiveInitInfo();
  void exitLive();
  void hangupLive(const std::string& live_url);
  void liveNavigatUrl();
  void shareLiveUrl();
  void setLiveLimits(const VariantPtr& request);
  void ShowLiveVisiableRange(const OVUISDK::OVUISDKLiveVisiableRange& range);

  // Applying to speak: meeting_manager_apply_talk.cpp
  void applyForTalk();
  void appliedMemberList();
  void updateAppliedMemberList(const Members& members);
  void dealApplyTalk(std::int64_t decision, const std::vector<std::string>& user_ids);
  void updateApplyTalkResult(bool agree);

  // In-meeting apps: meeting_manager_apps.cpp
  void getThirdPartyAppsImage();
  void updateThirdAppImage(const std::string& icon, const std::string& image_path);
  void openThirdApp(const std::string& app_url);

 private:
  struct ConfigMessage {
    std::string user_id;
    std::string key;
    std::string value;
    bool on;
  };

  const MeetingPhase& phase() const override { return session_.phase(); }

  // main_meeting_manager.cpp
  void takeRulesFromConfig();

  // meeting_manager_notices.cpp
  void registerServiceCallbacks();
  void enterRoomSuccess();
  void deviceInitSuccess();
  void deviceChange();
  void initMeetingMinute() {}
  void refreshJoin() {}
  void netConnectStatus(bool connected);
  void netWeak(OVFeedClient* client);
  void execVideoDependNet(OVFeedClient* client, bool open);
  void receiveChatMsg(const std::string& source, const std::string& message);
  void stateCallBack(const VariantPtr& state);
  void ownMediaChanged(OVFeedClient& own, MediaKind kind, bool open, const VariantPtr& state);

  // meeting_manager_leave.cpp
  bool canLeave() const { return conference_service_ && !phase().finished(); }
  void leaveMeeting() { leaveMeetingWithCode(OVUISDK::kFinishNormal, kLeaveByUserClick); }
  void leaveMeetingWithCode(OVUISDK::OVUISDKFinishCode finish_code, const std::string& text);
  void leaveRoomWithReason(int code, const std::string& text);
  void leaveMeetingBySelf();
  void leaveMeetingClear();

  // meeting_manager_members.cpp
  MemberMarks memberMarks() const;
  void updateFeedClientInfo(OVFeedClient* client) const;
  void addClient(OVFeedClient* client);
  void removeClient(OVFeedClient* client);
  void membersChanged();
  void sortMembers(const std::string& user_ids);
  /// Empty pieces stay, except after a trailing separator.
  static std::vector<std::string> splitStr(const std::string& text, char separator);
  void sendMemberOrder(const std::string& user_ids);

  // meeting_manager_grid.cpp
  GridRule::Page getCurrentClients();
  GridRule::Page updateCurrentClients();
  void uploadLayout(const std::string& tag, bool even_if_unchanged);
  VideoReception::Effects videoEffects();

  // meeting_manager_queries.cpp
  void getMeetingType(VariantMap& answer) const;
  void updateRightBarListItems(VariantMap& answer) const;
  void showMeetingToast(const std::string& text);
  void showToastOfKey(const char* key);
  void showMemberToast(const char* key, const std::string& name);

  // meeting_manager_config.cpp
  void applyConfigForAnyRole(const ConfigMessage& message);
  void applyBroadcastSwitch(const ConfigMessage& message);
  void applyConfigAsMaster(const ConfigMessage& message);
  void applyConfigAsMember(const ConfigMessage& message);
  void applyMeetingWideConfig(const ConfigMessage& message);
  void applyOwnConfig(const ConfigMessage& message);
  void announceOthersConfig(const ConfigMessage& message);
  void applyMicrophoneOrder(bool open);
  void applyCameraOrder(const ConfigMessage& message);
  MeetingRights::Effects rightsEffects();

  // meeting_manager_host_change.cpp
  std::string ownUserId() const;
  void changeHost(const std::string& new_host);
  void getMaster(bool is_master);

  // meeting_manager_moderation.cpp
  void notifyAllMemberMeetingConfig(const std::string& user_id, const std::string& key,
                                    const std::string& value, const std::string& extra = {});
  void sendMeetingSwitch(const char* key, bool on);
  void sendBroadcastSwitch(const char* key, MeetingSettings::Broadcast broadcast, bool on);
  void setAllMircoMuteByHost(bool open);

  // meeting_manager_media.cpp
  void setMicroOpenStatus(bool open);
  void setVideoOpenStatus(bool open);
  void setVideoOpenByHost(bool open);
  void updatePublisherAudioMutedStatus(bool muted);
  static void muteSpeaker(bool muted);

  // meeting_manager_share.cpp
  SharingRule::Effects sharingEffects();
  void removeShareClient(OVFeedClient* share);
  void notifyAppStopShare();

  // meeting_manager_dialogs.cpp
  void answerPrepareDialog(int type, const VariantPtr& answer);
  void reportPrepareAnswer(int type, bool join, bool mic_mute, bool camera_mute, const std::string& title);

  // meeting_manager_live.cpp
  LiveRule::Effects liveEffects();

  /// The string table's language, as the host named it at start-up. No screen reads it.
  std::string language_;

  MemberRoster roster_;
  // The meeting's rules. Each keeps its own state; they reach each other only through these references.
  PendingUpdates updates_;
  MeetingSettings settings_{meeting_config_};
  OwnMedia own_media_{meeting_config_, muteSpeaker};
  MeetingSession session_{[this] { tellHost(&HostCallback::OnRequestMemberList); }};
  HostRole host_role_{roster_, updates_};
  SharingRule sharing_{roster_, updates_, sharingEffects()};
  GridRule grid_{roster_, sharing_, updates_, [this] { return getPublisher(); }};
  MeetingRights rights_{roster_, updates_, rightsEffects()};
  LayoutUpload layout_upload_{grid_, sharing_, HostLink(meeting_callback_),
                              [this](OVFeedClient* client) { updateFeedClientInfo(client); }};
  MemberOrder member_order_{roster_, updates_,
                            [this](const std::string& user_ids) { sendMemberOrder(user_ids); }};
  LiveRule live_{HostLink(meeting_callback_), liveEffects()};
  VideoReception video_reception_{roster_, videoEffects()};
};

}  // namespace client_mirel
