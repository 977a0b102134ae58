/*
 * Makes numbered member records and turns a list of participants into user ids, so that tests can
 * compare people by short texts, in order.
 */
#pragma once

#include <string>
#include <vector>

#include "Model/feed_client.h"
#include "OrvisaUISDK/meeting_records.h"

namespace client_mirel {

/// Member 7 has the user id "7", the key "key-7" and the name "Name 7".
inline OVUISDK::OVUISDKMeetingMember Member(int number, const std::string& status = "online") {
  OVUISDK::OVUISDKMeetingMember member;
  member.user_id = std::to_string(number);
  member.display_name = "Name " + member.user_id;
  member.member_uuid = "key-" + member.user_id;
  member.accept_status = status;
  return member;
}

// Every pointer is dereferenced, so the list must not contain null.
inline std::vector<std::string> UserIds(const std::vector<OVFeedClient*>& clients) {
  std::vector<std::string> ids;
  for (const OVFeedClient* client : clients) ids.push_back(client->memberUserId);
  return ids;
}

}  // namespace client_mirel
