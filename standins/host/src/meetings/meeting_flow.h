#pragma once

#include <functional>
#include <string>

#include "meetings/meeting_ui.h"
#include "meetings/records.h"
#include "meetings/relay_link.h"

namespace host {

/// The host's part in a meeting, from the user's wish to the leaving. Everything runs on the worker.
class MeetingFlow {
 public:
  MeetingFlow(MeetingUi& ui, RelayLink& relay) : ui_(ui), relay_(relay) {}

  /// Shows the prepare dialog of a new meeting, which the user chairs.
  void Start(const std::string& code, const std::string& topic);
  /// Enters a meeting without asking.
  void Join(const std::string& code);

  // From the SDK.
  void OnMayStart();
  void OnCreateRequest();
  void OnPrepared(bool join, Mutes mutes, const std::string& topic);
  void OnLeft(bool ended_for_all);

  // From the relay.
  void OnCreated(const Json& ticket);
  void OnInvited(const Json& ticket);
  void OnUninvited(const Json& message);
  void OnAdmitted(const Json& ticket);
  void OnRules(const Json& ticket);
  void OnMembers(const Json& message);
  void OnApplicants(const Json& message);
  void OnDecision(const Json& message);

 private:
  /// The SDK shows one meeting or call at a time; while it is busy, `step` is dropped.
  void WhenFree(std::function<void()> step);

  MeetingUi& ui_;
  RelayLink& relay_;
  std::function<void()> first_step_;
  /// Empty outside a meeting.
  std::string code_;
  Mutes mutes_;
};

}  // namespace host
