#include <atomic>
#include <cstdlib>
#include <thread>

#include "telemetry_fixture.h"

namespace {

using test_support::WaitUntil;

std::atomic<int> failures = 0;

void Commit() {
  Corlix::ICorlixNetwork::GetInstance()->UploadLogsToRivlet("{}", nullptr,
                                                            [](int, const std::string&) { ++failures; });
}

/// Runs where OpenSSL's own handler does when the host has used OpenSSL first.
void ExpectNoTransferLeft() {
  constexpr std::chrono::seconds kBelowTheRequestTimeout(20);
  Commit();
  std::_Exit(WaitUntil([] { return failures == 2; }, kBelowTheRequestTimeout) ? 0 : 1);
}

TEST(ProcessExitDeathTest, EndsTheTransfersBeforeOpenSslIsTornDown) {
  const test_support::TempDir home;
  test_support::LocalServer server("telemetry");
  const test_support::ScopedEnv home_variable("HOME", home.path().value());
  const test_support::ScopedEnv trust("SSL_CERT_FILE", server.ca_file());
  const test_support::ScopedEnv direct("no_proxy", "*");
  server.Order("stall", {{"stalled", true}});

  const auto exit_while_sending = [&] {
    std::atexit(&ExpectNoTransferLeft);
    standin::TelemetrySettings settings;
    settings.server = "127.0.0.1:" + std::to_string(server.port());
    standin::StartTelemetry(std::make_shared<standin::TelemetryHost>(settings));
    std::thread(&Commit).detach();
    if (WaitUntil([&] { return !server.Order("requests").empty(); })) std::exit(2);
  };
  EXPECT_EXIT(exit_while_sending(), testing::ExitedWithCode(0), "");
  EXPECT_EQ(server.Order("requests").size(), 1u);
}

}  // namespace
