#pragma once

// Fills the SDK's records from the relay's messages. A ticket is all that one user needs to enter one
// meeting or call: its texts, its rules and the credentials.

#include <vector>

#include "OrvisaUISDK/meeting_records.h"
#include "json_lines.h"

namespace host {

/// How the user chose to enter.
struct Mutes {
  bool microphone = false;
  bool camera = false;
};

OVUISDK::OVUISDKGuiConfig ToGuiConfig(const Json& ticket);
OVUISDK::OVUISDKMeetingConfig ToMeetingConfig(const Json& ticket, Mutes mutes);
/// Both carry the credentials, so that the SDK connects while the user still makes up their mind.
OVUISDK::OVUISDKPrepareDlgParam ToPrepareDialog(const Json& ticket);
OVUISDK::OVUISDKVoipDlgParam ToCallDialog(const Json& ticket);
std::vector<OVUISDK::OVUISDKMeetingMember> ToMembers(const Json& list);

}  // namespace host
