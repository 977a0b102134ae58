#pragma once

#include "telemetry_host/telemetry_host.h"
#include "testing/local_server.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"

/// The library, started against a local server that keeps no files.
struct BenchHost {
  BenchHost() {
    standin::TelemetrySettings settings;
    settings.server = "127.0.0.1:" + std::to_string(server.port());
    settings.access_key = server.facts()["access_key"];
    settings.secret_key = server.facts()["secret_key"];
    host = std::make_shared<standin::TelemetryHost>(settings);
    standin::StartTelemetry(host);
  }
  ~BenchHost() { standin::StopTelemetry(*host); }

  test_support::TempDir home;
  test_support::LocalServer server{"telemetry", {"--digests-only"}};
  const test_support::ScopedEnv home_variable{"HOME", home.path().value()};
  const test_support::ScopedEnv trust{"SSL_CERT_FILE", server.ca_file()};
  const test_support::ScopedEnv direct{"no_proxy", "*"};
  std::shared_ptr<standin::TelemetryHost> host;
};
