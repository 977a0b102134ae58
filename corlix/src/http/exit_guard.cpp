#include "http/exit_guard.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace Biz {
namespace {

// An idle transfer looks up once a second. The limit is for a holder that cannot leave: the exiting thread
// itself, or one that a fork left behind. The fork is also why there is no mutex here.
constexpr std::chrono::seconds kLongestWait(3);
constexpr std::chrono::milliseconds kPollInterval(2);

std::atomic<bool> exiting = false;
std::atomic<int> holders = 0;

void WaitForHolders() {
  exiting = true;
  const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
  while (holders > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(kPollInterval);
}

}  // namespace

void ExitGuard::Install() { std::atexit(&WaitForHolders); }

bool ExitGuard::ProcessIsExiting() { return exiting; }

ExitGuard::ExitGuard() {
  ++holders;
  admitted_ = !exiting;
}

ExitGuard::~ExitGuard() { --holders; }

}  // namespace Biz
