#include <glog/logging.h>

#include "ConferenceManager/conference_service.h"
#include "base_view/base_router.h"
#include "manager/main_meeting_manager.h"
#include "manager/meeting_config_keys.h"
#include "manager/payload.h"
#include "meeting_application/meeting_application.h"

namespace client_mirel {
namespace {

VariantPtr ClientPayload(void* client) { return MakeVariantMap({{"client", client}}); }

}  // namespace

MemberMarks MainMeetingManager::memberMarks() const {
  MemberMarks marks = rights_.marks();
  if (conference_service_) marks.host_user_id = conference_service_->MasterUserId();
  return marks;
}

void MainMeetingManager::updateFeedClientInfo(OVFeedClient* client) const {
  roster_.updateFeedClientInfo(client, memberMarks());
}

void MainMeetingManager::membersChanged() {
  grid_.updatePageInfo();
  updates_.right_bar_refresh_ = updates_.center_refresh_ = true;
}

void MainMeetingManager::updateMeetingMemberList(Members members) {
  if (phase().finished() || !roster_.checkMemberlistChange(members)) return;
  const std::vector<std::string> joined = roster_.Merge(std::move(members), memberMarks());
  membersChanged();
  // Each toast replaces the one before, and drawing hundreds would only hold the window up.
  if (!joined.empty()) showMemberToast("meeting_toast_member_join_meeting", joined.back());
}

void MainMeetingManager::addClient(OVFeedClient* client) {
  if (!client || client->key.empty()) return;
  LOG(INFO) << "MainMeetingManager::addClient uuid: " << client->key;
  if (roster_.getClientWithUUID(client->key)) {
    // The service announces a participant again when its stream arrives.
    updates_.center_refresh_ = true;
    return;
  }

  roster_.Announce(client, memberMarks());
  if (client->isShareScreen()) {
    sharing_.Add(client, isMaster());
  } else {
    client->locked = grid_.isPinned(client->key);
    roster_.AddOnline(client);
  }
  membersChanged();
  LOG(INFO) << "MainMeetingManager::addClient online_size: " << roster_.getOnlineCount()
            << " offline_size: " << roster_.offline().size();
  tellHost(&HostCallback::OnRequestMemberList);
  if (sharing_.localShareActive()) layout_upload_.updateShareCameraStatus(meeting_config_.user_id);
}

void MainMeetingManager::removeClient(OVFeedClient* client) {
  if (!client) return;
  LOG(INFO) << "MainMeetingManager::removeClient uuid: " << client->key;
  if (client->isShareScreen()) {
    removeShareClient(client);
  } else if (roster_.getClientWithUUID(client->key)) {
    if (client->streamVideo) conference_service_->StreamVideo(client, false);
    roster_.RemoveOnline(client, memberMarks());
    showMemberToast("meeting_toast_member_leave_meeting", client->ClientDispaly());
  } else {
    return;
  }

  grid_.Forget(client);
  membersChanged();
  LOG(INFO) << "MainMeetingManager::removeClient online_size: " << roster_.getOnlineCount()
            << " offline_size: " << roster_.offline().size();
  tellHost(&HostCallback::OnRequestMemberList);
  appliedMemberList();
}

void MainMeetingManager::updateAvatarImage(const std::string& user_id, const std::string& image_path) {
  if (phase().finished()) return;
  if (roster_.SetAvatar(user_id, image_path)) updates_.right_bar_update_ = updates_.center_update_ = true;
  MeetingApplication::Instance().updateVideoConfPrepareHeadImage(
      MakeVariantMap({{"user_id", user_id}, {"head_image", image_path}}));
}

void MainMeetingManager::meetingUpdateTalkingName() {
  std::string name;
  for (const OVFeedClient* client : roster_.online()) {
    if (client->isSpeaking()) name = client->GetTranslationName();
  }
  notifyUserTalkingState(MakeVariantMap({{"talking_name", name}}));
}

void MainMeetingManager::sortMembers(const std::string& user_ids) {
  if (user_ids.empty()) return;
  member_order_.Take(splitStr(user_ids, ','));
}

std::vector<std::string> MainMeetingManager::splitStr(const std::string& text, char separator) {
  const std::deque<std::string> pieces = splitString(text, std::string(1, separator));
  return {pieces.begin(), pieces.end()};
}

void MainMeetingManager::updateOnlineMemberListAfterDragDrop(const VariantPtr& order) {
  MemberRoster::Clients clients;
  for (const Variant& client : Entry(order, "online_array").asConstArray()) {
    clients.push_back(static_cast<OVFeedClient*>(client.asVoidPt()));
  }
  if (!isMaster() || !conference_service_) return;
  member_order_.Dragged(clients);
}

void MainMeetingManager::sendMemberOrder(const std::string& user_ids) {
  notifyAllMemberMeetingConfig("", MeetingConfigKeys::kSortMember, user_ids);
}

void MainMeetingManager::updateRenderViewContent(void* client) const {
  notifyUpdateRenderView(ClientPayload(client));
}

void MainMeetingManager::clientRenderViewOnMainScreen(void* client) const {
  notifyRenderViewOnMainScreen(ClientPayload(client));
}

void MainMeetingManager::addOnlineMeetingMember(OVFeedClient* client) const {
  notifyAddOnlineMeetingMemberCallBack(ClientPayload(client));
}

void MainMeetingManager::removeOnlineMeetingMember(OVFeedClient* client) const {
  notifyRemoveOnlineMeetingMemberCallBack(ClientPayload(client));
}

void MainMeetingManager::updateOnlineMeetingMemberInfo(OVFeedClient* client) const {
  notifyUpdateOnlineMeetingMemberInfoCallBack(ClientPayload(client));
}

}  // namespace client_mirel
