#include <utility>

#include "ConferenceManager/conference_service.h"
#include "manager/main_meeting_manager.h"
#include "manager/payload.h"
#include "manager/toast_text.h"

namespace client_mirel {

VariantPtr MainMeetingManager::getMeetingInitInfo() const {
  return MakeVariantMap({
      {"app_logo", gui_config_.app_logo},
      {"banner_logo", gui_config_.banner_logo},
      {"meeting_topic", gui_config_.meeting_topic},
      {"app_window_text", gui_config_.app_window_text},
      {"b_start_from_group_chat", gui_config_.b_start_from_group_chat},
      {"b_master", isMaster()},
      {"master_name", host_role_.masterName()},
      {"can_invite", rights_.mayInvite()},
      {"meeting_type", grid_.type()},
      {"b_no_talk", rights_.noTalk()},
      {"b_need_apply_talk", rights_.mustApply()},
      {"live_open", meeting_config_.meeting_to_live},
      {"record_open", meeting_config_.meeting_record},
      {"live_num", meeting_config_.live_num},
      {"third_app_count", static_cast<std::int64_t>(meeting_config_.third_apps.size())},
  });
}

VariantPtr MainMeetingManager::getMeetingToolPanelInit() const {
  return MakeVariantMap({
      {"meeting_type", grid_.speakerMode()},
      {"b_no_talk", meeting_config_.all_no_talk},
      {"b_invite_other", meeting_config_.allow_invite_others},
      {"b_call_other", meeting_config_.allow_call_others},
      {"new_member_no_voice", meeting_config_.new_member_no_voice},
      {"live_open", meeting_config_.meeting_to_live},
      {"live_enable", meeting_config_.enable_meeting_to_live},
      {"record_open", meeting_config_.meeting_record},
      {"record_enable", meeting_config_.enable_meeting_record},
      {"org_name", meeting_config_.org_name},
  });
}

VariantPtr MainMeetingManager::getMeetingInitMicroVideoState() const {
  return MakeVariantMap({{"no_talk", rights_.noTalk()},
                         {"micro_mute", meeting_config_.mute_audio},
                         {"video_mute", meeting_config_.mute_video}});
}

VariantPtr MainMeetingManager::getMeetingThirdPartyAppsInit() {
  VariantArray apps;
  for (OVUISDK::ThirdAppInfo& app : meeting_config_.third_apps) apps.emplace_back(&app);
  return MakeVariantMap({{"apps", apps}});
}

VariantPtr MainMeetingManager::getMeetingPublisher() const {
  if (!conference_service_) return MakeVariantMap();
  return MakeVariantMap({{"meeting_publisher", getPublisher()}});
}

void MainMeetingManager::getMeetingUserName(const VariantPtr& answer) const {
  if (answer) (*answer)["user_name"] = roster_.getUserNameById(meeting_config_.user_id);
}

VariantPtr MainMeetingManager::getMeetingCanInvite() const {
  return MakeVariantMap({{"can_invite", rights_.mayInvite()}});
}

void MainMeetingManager::getMeetingType(VariantMap& answer) const { answer["meeting_type"] = grid_.type(); }

void MainMeetingManager::updateRightBarListItems(VariantMap& answer) const {
  answer["online_array"] = ToArray(roster_.online());
  answer["offline_array"] = ToArray(roster_.offline());
}

std::string MainMeetingManager::getMuteConfirmConfig() const { return rights_.muteConfirmPolicy(); }

VariantPtr MainMeetingManager::meetingUpdateInMain() {
  if (!std::exchange(updates_.page_info_changed_, false)) return nullptr;
  return MakeVariantMap({{"total_page", grid_.pageCount()}, {"current_page", grid_.currentPage()}});
}

VariantPtr MainMeetingManager::meetingUpdateInRightBar() {
  if (!conference_service_ || !(updates_.right_bar_refresh_ || updates_.right_bar_update_)) return nullptr;
  const bool refresh = std::exchange(updates_.right_bar_refresh_, false);
  grid_.updateClientsLockedStatus();
  VariantMap change = {
      {"b_refresh", refresh},
      {"b_update", std::exchange(updates_.right_bar_update_, false)},
      {"lock_userid", grid_.pinnedUserId()},
      {"watch_userid", grid_.watchedUserId()},
      {"camera_enable", conference_service_->IsCameraEnable()},
      {"audio_enable", conference_service_->IsAudioEnable()},
  };
  getMeetingType(change);
  if (refresh) updateRightBarListItems(change);
  return MakeVariantMap(std::move(change));
}

VariantPtr MainMeetingManager::meetingUpdateInCenter() {
  if (!updates_.center_refresh_ && !updates_.center_update_) return nullptr;
  const bool refresh = std::exchange(updates_.center_refresh_, false);
  VariantMap change = {{"b_refresh", refresh}, {"b_update", std::exchange(updates_.center_update_, false)}};
  if (refresh && conference_service_) {
    const GridRule::Page page = updateCurrentClients();
    change["grid_type"] = page.grid_type;
    change["main_client"] = page.main_client;
    change["small_clients"] = ToArray(page.small_clients);
    if (!sharing_.remoteShareActive()) uploadLayout("pc", false);
    // A host that ended the meeting from inside its callback has freed these participants.
    if (!conference_service_) return nullptr;
  }
  return MakeVariantMap(std::move(change));
}

VariantPtr MainMeetingManager::meetingUpdateInShare(const VariantPtr& view_state) {
  const bool type_changed = Entry(view_state, "b_type_change").asBool();
  if (sharing_.remoteShareActive()) {
    uploadLayout(Entry(view_state, "share_type").asConstString(), type_changed);
  }
  if (!std::exchange(updates_.share_update_, false)) return nullptr;
  return MakeVariantMap({{"b_update", true}});
}

VariantPtr MainMeetingManager::meetingUpdateToolBar(const VariantPtr& view_state) {
  const bool shows_camera = Entry(view_state, "b_camera_enable").asBool();
  const bool shows_microphone = Entry(view_state, "b_audio_enable").asBool();
  const bool shows_host_panel = Entry(view_state, "b_panel_show").asBool();
  if (!conference_service_) return nullptr;

  const bool camera = conference_service_->IsCameraEnable();
  const bool microphone = conference_service_->IsAudioEnable();
  const bool changed = std::exchange(updates_.toolbar_update_, false) || camera != shows_camera ||
                       microphone != shows_microphone || isMaster() != shows_host_panel;
  if (!changed) return nullptr;
  return MakeVariantMap({{"b_master", isMaster()},
                         {"no_talk", rights_.noTalk()},
                         {"need_apply_talk", rights_.mustApply()},
                         {"camera_enable", camera},
                         {"audio_enable", microphone}});
}

void MainMeetingManager::meetingInitToast() {
  if (own_media_.mutedByRulesOnEntry(isMaster()))
    showToastOfKey("meeting_toast_host_open_all_member_no_talk");
}

void MainMeetingManager::showMeetingToast(const std::string& text) {
  notifyMeetingToast(MakeVariantMap({{"messageType", true}, {"message", text}}));
}

void MainMeetingManager::showToastOfKey(const char* key) {
  const std::string text = getLocalizedString(key);
  if (!text.empty()) showMeetingToast(text);
}

void MainMeetingManager::showMemberToast(const char* key, const std::string& name) {
  if (inRoom()) showMeetingToast(FormatToast(getLocalizedString(key), name));
}

}  // namespace client_mirel
