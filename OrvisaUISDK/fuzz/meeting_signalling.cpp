// Each line of the input is one message of the meeting server.

#include <glog/logging.h>

#include "ConferenceManager/client_config.h"
#include "ConferenceManager/conference_service.h"
#include "OrvisaUISDK/meeting_records.h"
#include "SignalChannel/signal_channel.h"
#include "Utils/json_values.h"
#include "base/strings.h"
#include "testing/fuzz.h"

void test_support::Fuzz(const std::string& input) {
  using json_values::Member;
  FLAGS_minloglevel = google::GLOG_FATAL;
  OVUISDK::OVUISDKMeetingConfig config;
  config.member_uuid = "me";
  OVConferenceService service(nullptr);
  service.UpdateConfigInfo(config);
  const auto channel = std::make_shared<OVConferenceSignalChannel>(service, service, "", OVSignalEnvelope{});

  for (const std::string& line : base::SplitString(input, "\n")) {
    auto message = nlohmann::json::parse(line, nullptr, false);
    if (message.is_discarded()) continue;
    // The answer to the registration names servers, which the service would probe.
    if (Member(message, "messageType") == "register_getconfig") {
      ApplyClientConfig(Member(message, "body", "clientConfig"));
    } else {
      channel->OnReceiveAppMessage(std::move(message));
    }
    service.UpdateConfigInfo(config);  // Returns when the service's thread has read the message.
  }
  service.ParticipantWithOnline(true);
  service.SmallClients();
}
