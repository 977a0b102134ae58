// How long leaving takes at each stage of a session, as a share of the second that it is allowed.

#include <chrono>
#include <csignal>
#include <cstdio>

#include "support/log_folder.h"
#include "support/participant.h"
#include "testing/local_server.h"
#include "testing/scoped_env.h"

namespace {

using namespace rtcsdk_test;
using test_support::LocalServer;

constexpr std::chrono::duration<double> kAllowed = std::chrono::seconds(1);

struct Stage {
  const char* name;
  bool frozen_from_the_start;
  void (*reach)(LocalServer& server, Participant& member, const LogFolder& log);
};

void Connect(LocalServer&, Participant& member, const LogFolder&) {
  member.events.Await(OVRTCMediaSdk::kRTCEventIceConnected);
}

constexpr Stage kStages[] = {
    {"server silent during the handshake", true, [](LocalServer&, Participant&, const LogFolder&) {}},
    {"just connected", false,
     [](LocalServer&, Participant& member, const LogFolder&) {
       member.events.Await(OVRTCMediaSdk::kRTCEventConnected);
     }},
    {"in the meeting", false, Connect},
    {"server frozen in the meeting", false,
     [](LocalServer& server, Participant& member, const LogFolder& log) {
       Connect(server, member, log);
       server.process().Signal(SIGSTOP);
     }},
    {"in the pause before reconnecting", false,
     [](LocalServer& server, Participant& member, const LogFolder& log) {
       Connect(server, member, log);
       server.Order("media_drop_socket", {{"participant", "ann"}});
       static_cast<void>(test_support::WaitUntil([&] { return log.Mentions("ws connect state is close"); }));
     }},
};

}  // namespace

int main() {
  const LogFolder log;
  LocalServer server("media");
  const test_support::ScopedEnv trust("SSL_CERT_FILE", server.ca_file());
  const test_support::ScopedEnv ice("TAUREL_ICE", "loopback");
  const test_support::ScopedEnv devices("TAUREL_DEVICES", "camera; microphone; speaker");

  for (const Stage& stage : kStages) {
    if (stage.frozen_from_the_start) server.process().Signal(SIGSTOP);
    Participant member({server.facts().at("url"), "ann"});
    stage.reach(server, member, log);
    const auto start = std::chrono::steady_clock::now();
    member.Leave();
    std::printf("leaving, %-36s %.3f of the limit\n", stage.name,
                (std::chrono::steady_clock::now() - start) / kAllowed);
    server.process().Signal(SIGCONT);
  }
}
