// Compares reporting a record with a bare write of the line that it produces.

#include <fcntl.h>

#include <cstdio>
#include <functional>

#include "base/file_util.h"
#include "bench_host.h"
#include "corlix/pendrel.h"
#include "testing/stopwatch.h"

namespace {

double MicrosecondsEach(const std::function<void()>& work) {
  constexpr int kRounds = 101;
  constexpr int kCalls = 100;
  const auto round = [&] {
    for (int i = 0; i < kCalls; ++i) work();
  };
  return test_support::MedianOf(kRounds, [&] { return test_support::SecondsOf(round); }) * 1e6 / kCalls;
}

std::string NewestLine(const test_support::TempDir& home) {
  std::string text;
  base::ReadFileToString(base::ListDirectory(home.Path("sarvane/log/pendrellogs")).back(), &text);
  return text.substr(text.rfind('\n', text.size() - 2) + 1);
}

void Compare(BenchHost& bench, const char* name, const std::function<void()>& report) {
  const double flowing = MicrosecondsEach(report);
  bench.server.Order("stall", {{"stalled", true}});
  const double stalled = MicrosecondsEach(report);
  const std::string line = NewestLine(bench.home);
  const base::ScopedFd file(
      ::open(bench.home.Path(name).value().c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600));
  const double bare = MicrosecondsEach([&] { base::WriteFileDescriptor(file.get(), line); });
  bench.server.Order("stall", {{"stalled", false}});
  std::printf("%-8s %.2f us, bare write %.2f us: %.1f times (under 10); with the server stalled %.2f us\n",
              name, flowing, bare, flowing / bare, stalled);
}

}  // namespace

int main() {
  BenchHost bench;
  // Over HTTP a stalled server blocks the log library's own thread, which is the harder case.
  bench.host->SetLoggedIn(false);
  Corlix::ICorlixPendrel& pendrel = *Corlix::ICorlixPendrel::GetInstance();
  const Corlix::TextMap args = {{"cid", "4711:4712"}, {"result", "ok"}};
  Compare(bench, "trace",
          [&] { pendrel.ReportTraceLog("c-1", "t-1", "IM", "send", "cb-1", "b-1", "step", "sent", args); });
  Compare(bench, "monitor", [&] { pendrel.ReportMonitorLog("65505", "ui", "chat", "click", args); });
  Compare(bench, "audit",
          [&] { pendrel.SendTextMessage("The quarterly figures are attached.", "4711:4712"); });
}
