// How the time from the server's member list to the last announced client grows with its length.
// It is processor time: on a busy machine only the longer run would be interrupted.

#include <glog/logging.h>

#include <cstdio>
#include <ctime>
#include <future>

#include "ConferenceManager/conference_service.h"
#include "SignalChannel/signal_channel.h"
#include "testing/stopwatch.h"

namespace {

using nlohmann::json;

// Builds a member message as text, feeds it through the websocket's receive path and takes the
// processor time until the service has announced the last member. The program compares the medians
// of 21 runs for 100 and 1000 members, so a growth near 10 means linear cost. The result is only
// printed beside the aim; the exit status does not depend on it.
constexpr int kRounds = 21;
constexpr double kMostGrowth = 15;

std::string MemberListText(int length) {
  json members;
  for (int index = 0; index < length; ++index) {
    // The offset keeps the last group at twelve digits: index 7 gives 100000000007.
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
  std::promise<std::clock_t> finished;
  // The clock is read inside the callback, so waking the waiting thread adds nothing. Fewer than
  // `length` announcements would leave `get()` below waiting forever.
  service.RegAddClient([&](void*) {
    if (--length == 0) finished.set_value(std::clock());
  });

  const auto start = std::clock();
  transport.ReceiveMessage(text);
  const auto end = finished.get_future().get();
  service.Leave();
  return 1000.0 * static_cast<double>(end - start) / CLOCKS_PER_SEC;
}

double Median(int length) {
  const std::string text = MemberListText(length);
  return test_support::MedianOf(kRounds, [&] { return Milliseconds(text, length); });
}

}  // namespace

int main() {
  FLAGS_minloglevel = google::GLOG_ERROR;
  const double hundred = Median(100);
  const double thousand = Median(1000);
  std::printf("100 members %.2f ms, 1000 members %.2f ms: %.1f times as long (aim: at most %.0f)\n", hundred,
              thousand, thousand / hundred, kMostGrowth);
}
