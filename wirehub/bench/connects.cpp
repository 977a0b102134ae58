// A fresh client's connect and first call: wirehub beside ZeroMQ with CURVE, on an idle machine and on one
// that holds many other loopback connections.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "application/own_network.h"
#include "application/port_window.h"
#include "testing/child_process.h"
#include "testing/paths.h"
#include "transports.h"

namespace wirehub_bench {
namespace {

constexpr int kRounds = 41;
constexpr int kOtherConnections = 20000;

struct Server {
  explicit Server(const Transport& how) : transport(how), process(ServerCommand(how, ports.first())) {
    if (process.ReadLine() != "ready") throw std::runtime_error("the server did not start");
  }

  const Transport& transport;
  wirehub_test::PortWindow ports;
  test_support::ChildProcess process;
};

/// Milliseconds from nothing to the first echo, the client's teardown left out.
double ConnectAndCall(const Server& server) {
  const auto start = std::chrono::steady_clock::now();
  const auto client = server.transport.connect(server.ports.first());
  client->Run("first", 1, 1);
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  return spent.count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Figures {
  double ours;
  double theirs;
  double ratio;
};

/// The two take turns, in the opposite order every other round, so that a busy spell hits both.
Figures Measure(const Server& ours, const Server& theirs) {
  std::vector<double> our_times, their_times, ratios;
  for (int round = 0; round < kRounds; ++round) {
    const bool ours_first = round % 2 == 0;
    const double first = ConnectAndCall(ours_first ? ours : theirs);
    const double second = ConnectAndCall(ours_first ? theirs : ours);
    our_times.push_back(ours_first ? first : second);
    their_times.push_back(ours_first ? second : first);
    ratios.push_back(our_times.back() / their_times.back());
  }
  return {Median(our_times), Median(their_times), Median(ratios)};
}

void Print(const char* machine, const Figures& figures) {
  std::printf("connect and first call, %s: wirehub %.2f ms, ZeroMQ %.2f ms\n", machine, figures.ours,
              figures.theirs);
  std::printf("  %.2f times ZeroMQ's (aim: at most 1)\n", figures.ratio);
}

void Compare() {
  // Before any thread starts, as the network is that of the calling thread: the machine's own connections
  // would make the idle figure anything but idle.
  if (!wirehub_test::EnterNetworkOfOurOwn()) {
    std::printf(
        "(in the machine's network, beside its connections: only root may make a network of its own)\n");
  }
  const Server bus(kWirehub), zeromq(kZeroMq);
  ConnectAndCall(bus);
  ConnectAndCall(zeromq);
  const Figures idle = Measure(bus, zeromq);
  Print("idle", idle);

  std::fflush(stdout);
  // Held by another program, which takes more processes where this user may not open that many files.
  test_support::ChildProcess others({test_support::kPython, "-B",
                                     test_support::SourcePath("wirehub/tests/bus/busy_loopback.py"),
                                     std::to_string(kOtherConnections), "0"});
  if (others.ReadLine() != "ready") throw std::runtime_error("the other connections could not be made");
  const Figures busy = Measure(bus, zeromq);
  Print("beside 20,000 other connections", busy);
  std::printf("  wirehub %.2f times its idle figure, ZeroMQ %.2f (aim: wirehub at most 1.5)\n",
              busy.ours / idle.ours, busy.theirs / idle.theirs);
}

}  // namespace
}  // namespace wirehub_bench

int main(int argc, char** argv) {
  if (!wirehub_bench::ServeIfAsked(argc, argv)) wirehub_bench::Compare();
}
