#pragma once

#include <gmock/gmock.h>

#include <mutex>
#include <string>
#include <vector>

#include "corlix/network.h"
#include "telemetry_host/telemetry_host.h"
#include "testing/local_server.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"

using nlohmann::json;
using Texts = std::vector<std::string>;

inline constexpr char kTransactionPath[] = "/log/upload/transaction";
inline constexpr char kChunkPath[] = "/log/upload/chunk";
inline constexpr char kStatusPath[] = "/corlix/client/localLog/updateStatus";
inline constexpr char kGrayPath[] = "/corlix/client/grey/getUpgradeInfo";
inline constexpr char kHttpCommitPath[] = "/corlix/rivlet/commit";
inline constexpr char kLongCommitPath[] = "/r/RivletUploadI/commitLogs";

/// The library, started by a host with all six services, in an empty home folder and with a local server.
class TelemetryTest : public testing::Test {
 protected:
  TelemetryTest();
  ~TelemetryTest() override;

  /// Closes the record log and waits until all that was pending has been answered.
  void Drain();

  /// Callbacks that note "ok:<text>" and "fail:<code>:<reason>" for TakeCalls().
  Corlix::ICorlixNetwork::Ok Ok();
  Corlix::ICorlixNetwork::Fail Fail();
  Texts TakeCalls() { return std::exchange(calls_, {}); }

  /// The lines that the library gave to the host's log service.
  Texts ErrorLines();
  std::string AllLines();
  std::vector<json> RequestsTo(const std::string& path);
  void Script(const std::string& path, json answer);
  /// The lines of the local record files.
  std::vector<json> LocalLines();
  /// The records that the log hub has received for a type.
  Texts Committed(const std::string& type, const std::string& road = "long");

  test_support::TempDir home_;
  test_support::LocalServer server_{"telemetry"};
  const test_support::ScopedEnv home_variable_{"HOME", home_.path().value()};
  const test_support::ScopedEnv trust_{"SSL_CERT_FILE", server_.ca_file()};
  std::shared_ptr<standin::TelemetryHost> host_;
  Texts calls_;

 private:
  std::mutex lines_mutex_;
  std::vector<std::pair<Corlix::CorlixLogLevel, std::string>> lines_;
};
