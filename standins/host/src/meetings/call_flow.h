#pragma once

#include <string>

#include "meetings/meeting_ui.h"
#include "meetings/records.h"
#include "meetings/relay_link.h"

namespace host {

/// The host's part in a one-to-one call, on either side. Everything runs on the worker.
class CallFlow {
 public:
  CallFlow(MeetingUi& ui, RelayLink& relay) : ui_(ui), relay_(relay) {}

  void Place(const std::string& peer_id, bool video);

  // From the SDK, which tells of one ending in several ways; only the first counts.
  void OnMayPlace();
  void OnAccepted(Mutes mutes);
  void OnRangOut(bool is_caller);
  void OnEnded();

  // From the relay.
  void OnCalling(const Json& ticket);
  void OnRinging(const Json& ticket);
  void OnWithdrawn(const Json& message);
  void OnFailed(const Json& message);

 private:
  bool IsCurrent(const Json& message) const;
  void HangUp(const char* status);

  MeetingUi& ui_;
  RelayLink& relay_;
  /// The call that waits for the SDK's consent, and the one that waits for a session to ring in.
  Json wish_;
  Json incoming_;
  /// The call on the screen; null when there is none.
  Json ticket_;
};

}  // namespace host
