// How the time from the server's member list to the last announced client grows with its length.

#include <glog/logging.h>

#include <algorithm>
#include <cstdio>
#include <future>

#include "ConferenceManager/conference_service.h"
#include "SignalChannel/signal_channel.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

constexpr int kRounds = 21;
constexpr double kMostGrowth = 15;

std::string MemberListText(int length) {
  json members;
  for (int index = 0; index < length; ++index) {
    members.push_back({{"memberUUID", "4f9c2d1e-7b3a-4c58-9e60-" + std::to_string(100000000000 + index)},
                       {"memberType", 1},
                       {"empId", std::to_string(index)},
                       {"companyName", "Ministry of Examples"},
                       {"callState", {{"online", 1}, {"hasVideo", 1}, {"mute", index % 2}, {"vmute", 0}}}});
  }
  return json{{"data", {{"topic", "meeting"}, {"body", {{"eventId", 22}, {"memberList", members}}}}}}.dump();
}

double Milliseconds(const std::string& text, int length) {
  OVConferenceService service(nullptr);
  const auto channel = std::make_shared<OVConferenceSignalChannel>(service, service, "", OVSignalEnvelope{});
  OVConferenceChannelWebsocket transport("", *channel);
  std::promise<Clock::time_point> finished;
  service.RegAddClient([&](void*) {
    if (--length == 0) finished.set_value(Clock::now());
  });

  const auto start = Clock::now();
  transport.ReceiveMessage(text);
  const auto end = finished.get_future().get();
  service.Leave();
  return std::chrono::duration<double, std::milli>(end - start).count();
}

double Median(int length) {
  const std::string text = MemberListText(length);
  std::vector<double> times(kRounds);
  std::generate(times.begin(), times.end(), [&] { return Milliseconds(text, length); });
  std::sort(times.begin(), times.end());
  return times[kRounds / 2];
}

}  // namespace

int main() {
  FLAGS_minloglevel = google::GLOG_ERROR;
  const double hundred = Median(100);
  const double thousand = Median(1000);
  std::printf("100 members %.2f ms, 1000 members %.2f ms: %.1f times as long (aim: at most %.0f)\n", hundred,
              thousand, thousand / hundred, kMostGrowth);
}
