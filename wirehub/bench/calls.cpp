// Echo calls between two processes: wirehub beside ZeroMQ with CURVE and plain TCP.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "application/port_window.h"
#include "testing/child_process.h"
#include "transports.h"

namespace wirehub_bench {
namespace {

constexpr int kRounds = 15;

/// A server process and a client connected to it.
struct Pair {
  explicit Pair(const Transport& transport) : server(ServerCommand(transport, ports.first())) {
    if (server.ReadLine() != "ready") throw std::runtime_error("the server did not start");
    client = transport.connect(ports.first());
    client->Run("warm up", 1000, 1);
  }

  wirehub_test::PortWindow ports;
  test_support::ChildProcess server;
  std::unique_ptr<EchoClient> client;
};

struct Load {
  Pair* pair;
  size_t bytes;
  int count;
  int in_flight;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

/// Microseconds per call in each round. The loads take turns, so that a busy spell hits them all, in the
/// opposite order every other round, so that none always runs first or last in the round.
std::vector<std::vector<double>> Measure(const std::vector<Load>& loads) {
  std::vector<std::vector<double>> samples(loads.size(), std::vector<double>(kRounds));
  for (int round = 0; round < kRounds; ++round) {
    for (size_t turn = 0; turn < loads.size(); ++turn) {
      const size_t i = round % 2 ? loads.size() - 1 - turn : turn;
      std::string body;
      while (body.size() < loads[i].bytes) body += R"({"name":"Weekly meeting","room":"A-1204"},)";
      body.resize(loads[i].bytes);
      const auto start = std::chrono::steady_clock::now();
      loads[i].pair->client->Run(body, loads[i].count, loads[i].in_flight);
      const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
      samples[i][round] = spent.count() / loads[i].count;
    }
  }
  return samples;
}

/// The median over the rounds of `ours` / `theirs`, each round's pair measured side by side.
double MedianRatio(const std::vector<double>& ours, const std::vector<double>& theirs) {
  std::vector<double> ratios;
  for (size_t round = 0; round < ours.size(); ++round) ratios.push_back(ours[round] / theirs[round]);
  return Median(ratios);
}

long ResidentKiB(pid_t pid) {
  long size = 0, resident = 0;
  std::ifstream("/proc/" + std::to_string(pid) + "/statm") >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void Compare() {
  Pair bus(kWirehub), zeromq(kZeroMq), tcp(kPlainTcp);

  const auto small =
      Measure({{&bus, 256, 500, 1}, {&zeromq, 256, 500, 1}, {&tcp, 256, 500, 1}, {&bus, 256, 10000, 100}});
  std::printf("256-byte round trip: wirehub %.1f us, ZeroMQ %.1f us, plain TCP %.1f us\n", Median(small[0]),
              Median(small[1]), Median(small[2]));
  std::printf("  %.2f times ZeroMQ's (aim: at most 0.9)\n", MedianRatio(small[0], small[1]));
  std::printf("100 calls in flight: %.0f calls/s\n", 1e6 / Median(small[3]));
  std::printf("  %.1f times the one-at-a-time rate (aim: at least 4)\n", MedianRatio(small[0], small[3]));

  bus.client->Run(std::string(256, 'x'), 100000, 100);
  const long invoker_before = ResidentKiB(getpid());
  const long host_before = ResidentKiB(bus.server.pid());
  bus.client->Run(std::string(256, 'x'), 1000000, 100);
  std::printf("memory over a million calls: invoker %ld -> %ld KiB, host %ld -> %ld KiB\n", invoker_before,
              ResidentKiB(getpid()), host_before, ResidentKiB(bus.server.pid()));

  constexpr size_t kMiB = 1 << 20;
  for (const int in_flight : {1, 8}) {
    const auto large =
        Measure({{&bus, kMiB, 24, in_flight}, {&zeromq, kMiB, 24, in_flight}, {&tcp, kMiB, 24, 1}});
    std::printf("1 MiB echoes, %d in flight: wirehub %.0f MiB/s, ZeroMQ %.0f MiB/s", in_flight,
                1e6 / Median(large[0]), 1e6 / Median(large[1]));
    std::printf(" (plain TCP, one at a time: %.0f MiB/s)\n", 1e6 / Median(large[2]));
    std::printf("  %.2f times ZeroMQ's (aim: at least 1)\n", MedianRatio(large[1], large[0]));
  }
}

}  // namespace
}  // namespace wirehub_bench

int main(int argc, char** argv) {
  if (!wirehub_bench::ServeIfAsked(argc, argv)) wirehub_bench::Compare();
}
