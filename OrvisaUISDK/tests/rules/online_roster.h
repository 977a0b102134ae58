#pragma once

#include <deque>
#include <string>
#include <vector>

#include "Model/feed_client.h"
#include "control/members.h"
#include "manager/member_roster.h"

namespace client_mirel {

/// A roster whose members 1 to n are online in that order, as the conference service and the host's
/// member list would have announced them. It owns their participant objects.
struct OnlineRoster {
  /// Members `absent` are listed too, but stay offline.
  void Online(int count, const std::vector<MemberRoster::Member>& absent = {}) {
    std::vector<MemberRoster::Member> members;
    for (int number = 1; number <= count; ++number) {
      OVFeedClient* client = Participant(Member(number).member_uuid);
      roster.Announce(client, marks);
      roster.AddOnline(client);
      members.push_back(Member(number));
    }
    members.insert(members.end(), absent.begin(), absent.end());
    roster.Merge(members, marks);
  }
  OVFeedClient* Client(int number) const { return roster.getClientWithUserId(std::to_string(number)); }
  /// One that the roster does not know yet, such as a screen share.
  OVFeedClient* Participant(const std::string& key) {
    OVFeedClient* client = &clients.emplace_back();
    client->key = key;
    return client;
  }
  void Fill(OVFeedClient* client) const { roster.updateFeedClientInfo(client, marks); }

  std::deque<OVFeedClient> clients;
  MemberMarks marks;
  MemberRoster roster;
};

}  // namespace client_mirel
