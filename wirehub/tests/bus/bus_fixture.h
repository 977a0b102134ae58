#pragma once

#include <gtest/gtest.h>

#include <csignal>

#include "application/application.h"
#include "application/port_window.h"
#include "testing/child_process.h"
#include "testing/paths.h"

namespace wirehub_test {

constexpr char kNoConnection[] = "failed 1001 no connection";
constexpr char kNotFound[] = "failed 1002 service not found";
constexpr char kStopped[] = "failed 1005 stopped";

/// A host or an invoker in another process; see peer_main.cpp.
class Peer : public test_support::ChildProcess {
 public:
  Peer(const std::string& role, int port) : ChildProcess({Program(), role, std::to_string(port)}) {}
  /// `more` is the user id of a host or an invoker, the port that a worker calls.
  Peer(const std::string& role, int port, int more)
      : ChildProcess({Program(), role, std::to_string(port), std::to_string(more)}) {}
  Peer(const std::string& role, int port, test_support::ProcessOptions options)
      : ChildProcess({Program(), role, std::to_string(port)}, std::move(options)) {}

  std::string Next() { return ReadLine().value_or("nothing"); }
  bool SkipTo(const std::string& event) {
    while (const auto line = ReadLine()) {
      if (*line == event) return true;
    }
    return false;
  }
  void Kill() {
    Signal(SIGKILL);
    Wait();
  }

 private:
  static std::string Program() { return test_support::TestBinPath("wirehub_peer"); }
};

class BusTest : public testing::Test {
 protected:
  void TearDown() override {
    EXPECT_TRUE(test_support::WaitUntil([] { return g_live_objects == 0; }))
        << g_live_objects << " contexts, services or observers were never released";
    EXPECT_EQ(outcomes.size(), 0u) << "a call ended twice";
  }

  std::string Listening(int offset = 0) const { return "listening " + std::to_string(port + offset); }

  std::unique_ptr<Host> StartHost() {
    auto host = std::make_unique<Host>(host_settings, host_events);
    (*host)->Start();
    EXPECT_EQ(host_events.Next(), "started");
    EXPECT_EQ(host_events.Next(), Listening());
    return host;
  }

  std::unique_ptr<Peer> StartRemoteHost(int offset = 0) {
    auto host = std::make_unique<Peer>("host", port);
    EXPECT_TRUE(host->SkipTo(Listening(offset)));
    return host;
  }

  void Send(const Invoker& invoker, const char* uri, const std::string& body, int timeout_ms = -1) {
    invoker->InvokeService(uri, body.c_str(), NewContext(outcomes, timeout_ms).get());
  }

  PortWindow ports;
  const int port = ports.first();
  Settings host_settings{port, kHostBizType};
  Settings invoker_settings{port, kInvokerBizType};
  Events host_events;
  Events invoker_events;
  /// Every outcome must have been taken by the end of the test.
  Events outcomes;
};

}  // namespace wirehub_test
