/*
 * Gives a group of host notifications empty bodies, so calling one that the host has not
 * overridden does nothing.
 */
#include "OrvisaUISDK/meeting_callback.h"

// A host that declares the interface itself has none of these bodies; it links them from here.
namespace OVUISDK {

// The destructor is defined out of line, so the class has its destructor code in this library as
// well.
OVUISDKMeetingCallBack::~OVUISDKMeetingCallBack() = default;

// Parameters stay unnamed because the default bodies ignore them; an override has to repeat the
// exact types.
void OVUISDKMeetingCallBack::OnInviteMember() {}
void OVUISDKMeetingCallBack::OnCallMembers(const std::string&, const std::vector<std::string>&) {}
void OVUISDKMeetingCallBack::OnRequestMemberList() {}
void OVUISDKMeetingCallBack::OnHangupMember(const std::string&, const std::string&) {}
void OVUISDKMeetingCallBack::OnUpdateMeetingConfig(const std::string&, const std::string&, const std::string&,
                                                   const std::string&, const std::string&) {}
void OVUISDKMeetingCallBack::OnUploadLayoutInfo(const std::string&, const std::string&) {}
void OVUISDKMeetingCallBack::OnJoinLive(const std::string&, const std::string&, const std::string&) {}
void OVUISDKMeetingCallBack::OnLeaveLive(const std::string&, const std::string&, const std::string&) {}
void OVUISDKMeetingCallBack::OnShareLiveUrl(const std::string&) {}

}  // namespace OVUISDK
