/*
 * Serves the member list by turning its actions into calls on the meeting manager. Most actions
 * hand their payload over whole, and a few are unpacked here into flags or ids. Results come back
 * as properties: kInit and kMeetingUpdate publish what the manager returns, and later changes
 * arrive through the subscriptions that kInit sets up.
 */
#include "view/view_model/main_meeting_right_view_model.h"

#include "view/view_model/property_keys.h"
#include "view/view_model/view_model_actions.h"

namespace client_mirel {
namespace {

// Copies the ids in their given order and keeps duplicates; an empty array gives an empty vector.
std::vector<std::string> MemberIds(const VariantPtr& payload) {
  std::vector<std::string> ids;
  for (const Variant& id : Entry(payload, "member_ids").asConstArray()) {
    ids.push_back(id.asConstString());
  }
  return ids;
}

}  // namespace

// True means that the id was recognised, not that the manager carried the request out.
bool MainMeetingRightViewModel::dispatch(MainMeetingManager& manager, int id, const VariantPtr& payload) {
  using namespace right_action;
  switch (id) {
    case kInit:
      // Goes out before the subscriptions exist, so the initial information comes ahead of their
      // events.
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
      // This flag and micro_mute below are passed on as they come, without inversion.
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
      // Asks for the right bar's own update; the video grid's model uses a different manager call
      // for the same property key.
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
      // One result applies to all the listed members, so a mixed decision takes one action per
      // result.
      manager.dealApplyTalk(Entry(payload, "result").asInt64(), MemberIds(payload));
      return true;
    default:
      return false;
  }
}

void MainMeetingRightViewModel::registerMeetingManager(MainMeetingManager& manager) {
  // An event reaches the view only if it is paired with a property here; a new one needs its own
  // line and an observer for its key.
  subscribe(manager, {
                         {&MeetingEvents::regEnterRoomSuccessCallBack, property::kEnterRoomSuccess},
                         {&MeetingEvents::regGetMaster, property::kGetMaster},
                         {&MeetingEvents::regUserInviteOther, property::kCanInvite},
                         {&MeetingEvents::regUserCallOther, property::kCanCall},
                         {&MeetingEvents::regUserLocked, property::kUserLocked},
                         {&MeetingEvents::regMeetingType, property::kMeetingType},
                         {&MeetingEvents::regTalkAppliedMemberList, property::kMeetingTalkAppliedMember},
                         {&MeetingEvents::regMeetingRecordStatus, property::kMeetingRecordStatus},
                         {&MeetingEvents::regLiveOpenStatus, property::kMeetingLiveStatus},
                         {&MeetingEvents::regUserNeedApplyTalk, property::kNeedApplyTalk},
                         {&MeetingEvents::regRemoveMeetingClientBind, property::kRemoveClientBind},
                     });
}

}  // namespace client_mirel
