/*
 * Connects a conference service to local meeting and media servers and turns most of its callbacks
 * into lines of text, so that a test can wait for, count or compare what happened. Join registers
 * the callbacks before it starts the service, and Enter goes on until the media path is up. Orders
 * to the servers go through the same fixture, so both ends can be checked. Settings and timings
 * are handed over inside Join, so a test changes them before that call.
 */
#pragma once

#include <gmock/gmock.h>

#include <algorithm>
#include <mutex>

#include "ConferenceManager/conference_service.h"
#include "base_view/variant.h"
#include "support/local_meeting.h"
#include "support/ui.h"

// A macro, because a failed ASSERT_TRUE has to return from the test itself. The condition runs
// again and again while events are processed, so it should have no effects that add up.
#define ASSERT_SOON(condition) \
  ASSERT_TRUE(test_support::ProcessEventsUntil([&] { return condition; })) << #condition

/// A conference service for the member "me" at the local servers, with its notices written down.
class ConferenceFixture : public testing::Test {
 protected:
  using json = nlohmann::json;

  explicit ConferenceFixture(const std::vector<std::string>& server_options = {}) : meeting_(server_options) {
    timings_.join = 2 * test_support::kPatience;
    timings_.reconnect = std::chrono::milliseconds(50);
    timings_.channel_check = std::chrono::milliseconds(50);
    // A slow machine must not cause a resend that a test would count.
    timings_.resend_after = test_support::kPatience;
  }

  /// Replaces the service and starts to join, as far as waiting for the window.
  void Join() {
    // The old service can write notices until it is destroyed, so it goes before the list is
    // cleared.
    service_.reset();
    Forget();
    service_ = std::make_unique<OVConferenceService>(nullptr, timings_);
    service_->UpdateConfigInfo(config_);
    service_->EnableBgm(false);
    const auto key = [](void* client) { return static_cast<OVFeedClient*>(client)->key; };
    service_->RegEnterRoomSuccess([this] { Note("entered"); });
    service_->RegDeviceInitSuccess([this] { Note("devices known"); });
    service_->RegDeviceChange([this] { Note("device changed"); });
    service_->RegRefreshJoin([this] { Note("refreshed"); });
    service_->RegAddClient([=](void* client) { Note("add " + key(client)); });
    service_->RegRemoveClient([=](void* client) { Note("remove " + key(client)); });
    service_->RegNetWeak([=](void* client) { Note("weak " + key(client)); });
    service_->RegExecVideoDependNet(
        [=](void* client, bool show) { Note((show ? "show " : "hide ") + key(client)); });
    service_->RegNetConnectStatus([this](bool up) { Note(up ? "network up" : "network down"); });
    service_->RegReceiveChatMsg([this](const auto& from, const auto& text) { Note(from + " says " + text); });
    service_->RegChangeVideoInput(
        [service = service_.get()](void* device) { service->ChangeVideoInput(device); });
    // An empty text adds no colon: code 14 with "busy" becomes "leave 14: busy", without a text
    // just "leave 14".
    service_->RegLeaveRoomWithReason([this](int code, const std::string& text) {
      Note("leave " + std::to_string(code) + (text.empty() ? "" : ": " + text));
    });
    service_->RegStateCallBack([=](const client_mirel::VariantPtr& state) {
      // The event number is the index, so the order is fixed and the range is 0 to 8: event 0 for
      // "me" becomes "online me", event 8 "floor me".
      constexpr const char* kNames[] = {"online",  "offline", "mute",  "unmute", "vmute",
                                        "vunmute", "talk",    "quiet", "floor"};
      Note(kNames[state->at("event").asInt64()] + (" " + key(state->at("client").asVoidPt())));
    });
    service_->Join();
  }

  /// Joins, and waits until the media path is up.
  void Enter() {
    Join();
    service_->ActiveConference();
    // A failure here ends only Enter, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop
    // as well.
    ASSERT_SOON(Seen("entered") && Seen("online me") && !service_->SmallClients().empty());
  }

  // Returns a copy, so that a test can search it while callbacks go on adding lines.
  std::vector<std::string> Notices() const {
    const std::lock_guard lock(mutex_);
    return notices_;
  }

  /// How often a notice has come.
  long Seen(const std::string& notice) const {
    const auto notices = Notices();
    return std::count(notices.begin(), notices.end(), notice);
  }

  void Forget() {
    const std::lock_guard lock(mutex_);
    notices_.clear();
  }

  OVFeedClient* Client(const std::string& key) const { return service_->GetClientWithUUID(key); }
  bool HasStream(const std::string& key) const { return Client(key) && Client(key)->hasRTCMedia(); }

  json Received(const char* type) {
    return meeting_.Order("received", {{"member", "me"}, {"message_type", type}});
  }
  json Records(const char* value) { return meeting_.Order("records", {{"value", value}}); }
  json MediaState() { return meeting_.Order("media_state")["me"]; }
  json MediaReceived(const char* type) {
    json found = json::array();
    for (const json& message : meeting_.Order("media_received", {{"participant", "me"}})) {
      if (message["messageType"] == type) found.push_back(message);
    }
    return found;
  }
  /// What the media server decodes of this client's camera and microphone.
  json Inspect() { return meeting_.Order("media_inspect", {{"participant", "me"}}); }

  // Declared before config_, whose initializer already calls it.
  test_support::LocalMeeting meeting_;
  OVUISDK::OVUISDKMeetingConfig config_ = meeting_.Config("me");
  OVConferenceTimings timings_;

 private:
  void Note(std::string notice) {
    const std::lock_guard lock(mutex_);
    notices_.push_back(std::move(notice));
  }

  mutable std::mutex mutex_;
  std::vector<std::string> notices_;

 protected:
  std::unique_ptr<OVConferenceService> service_;  // Last: it writes notices until it is gone.
};
