/*
 * Runs a local HTTPS server for a test and points the RLX logger at it, so that what the logger
 * sends can be read back as JSON. StartMonitoring has to come before the action under test;
 * Requests then polls the server until enough has arrived.
 */
#pragma once

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "MeetingHttp/rlx_logger.h"
#include "support/ui.h"
#include "testing/local_server.h"
#include "testing/scoped_env.h"

/// A trusted HTTPS server that records what it is asked.
class WebFixture : public testing::Test {
 protected:
  static std::string Url(const test_support::LocalServer& server, const std::string& path) {
    return "https://127.0.0.1:" + std::to_string(server.port()) + path;
  }

  void StartMonitoring(const std::string& common_fields = "") {
    OVRLXLogger::GetInstance()->InitRLXLoggerWithParam(Url(server_, "/track?"), "meeting-1", "7", "member-1",
                                                       "user-1", "Ada 李", "pelmormeeting", "trace-1",
                                                       "app-1", common_fields);
  }

  /// Waits for that many requests.
  nlohmann::json Requests(size_t count) {
    nlohmann::json requests;
    // Each poll stores the server's answer, so after a timeout the expectation fails and the
    // caller still gets the last, shorter list.
    EXPECT_TRUE(test_support::ProcessEventsUntil(
        [&] { return (requests = server_.Order("requests")).size() >= count; }));
    return requests;
  }

  test_support::LocalServer server_{"web"};
  // Declared after server_ because its initializer reads the server's CA file.
  test_support::ScopedEnv trust_{"SSL_CERT_FILE", server_.ca_file()};
};
