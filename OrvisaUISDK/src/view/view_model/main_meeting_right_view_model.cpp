#include "view/view_model/main_meeting_right_view_model.h"

#include "view/view_model/property_keys.h"
#include "view/view_model/view_model_actions.h"

namespace client_mirel {
namespace {

std::vector<std::string> MemberIds(const VariantPtr& payload) {
  std::vector<std::string> ids;
  for (const Variant& id : Entry(payload, "member_ids").asConstArray()) {
    ids.push_back(id.asConstString());
  }
  return ids;
}

}  // namespace

bool MainMeetingRightViewModel::dispatch(MainMeetingManager& manager, int id, const VariantPtr& payload) {
  using namespace right_action;
  switch (id) {
    case kInit:
      publish(property::kInitMeetingInfo, manager.getMeetingInitInfo());
      registerMeetingManager(manager);
      return true;
    case kUpdateOnlineMemberListAfterDragDrop:
      manager.updateOnlineMemberListAfterDragDrop(payload);
      return true;
    case kCallMembers:
      manager.callMembers(payload);
      return true;
    case kAllMembersVideoOpen:
      manager.setVideoOpen(Entry(payload, "video_open").asBool());
      return true;
    case kAllMembersMicroMute:
      manager.setMuteOpen(Entry(payload, "micro_mute").asBool());
      return true;
    case kAllWatchHim:
      manager.allWatchHim(payload);
      return true;
    case kWatchHim:
      manager.watchHim(payload);
      return true;
    case kMemberMicrophone:
      manager.memberMicrophone(payload);
      return true;
    case kMemberCamera:
      manager.memberCamera(payload);
      return true;
    case kMemberSetMaster:
      manager.memberSetMaster(payload);
      return true;
    case kMemberRemove:
      manager.memberRemove(payload);
      return true;
    case kMeetingUpdate:
      publishChange(property::kUpdateMeetingInfo, manager.meetingUpdateInRightBar());
      return true;
    case kCallingOut:
      manager.meetingCallingOut();
      return true;
    case kCallingAll:
      manager.meetingCallingAll();
      return true;
    case kSortAll:
      manager.meetingSortAll();
      return true;
    case kDealApplyTalk:
      manager.dealApplyTalk(Entry(payload, "result").asInt64(), MemberIds(payload));
      return true;
    default:
      return false;
  }
}

void MainMeetingRightViewModel::registerMeetingManager(MainMeetingManager& manager) {
  subscribe(manager, {
                         {&MainMeetingManager::regEnterRoomSuccessCallBack, property::kEnterRoomSuccess},
                         {&MainMeetingManager::regGetMaster, property::kGetMaster},
                         {&MainMeetingManager::regUserInviteOther, property::kCanInvite},
                         {&MainMeetingManager::regUserCallOther, property::kCanCall},
                         {&MainMeetingManager::regUserLocked, property::kUserLocked},
                         {&MainMeetingManager::regMeetingType, property::kMeetingType},
                         {&MainMeetingManager::regTalkAppliedMemberList, property::kMeetingTalkAppliedMember},
                         {&MainMeetingManager::regMeetingRecordStatus, property::kMeetingRecordStatus},
                         {&MainMeetingManager::regLiveOpenStatus, property::kMeetingLiveStatus},
                         {&MainMeetingManager::regUserNeedApplyTalk, property::kNeedApplyTalk},
                         {&MainMeetingManager::regRemoveMeetingClientBind, property::kRemoveClientBind},
                     });
}

}  // namespace client_mirel
