#pragma once

#include <memory>
#include <string>

#include "testing/child_process.h"
#include "testing/temp_dir.h"

namespace taurel_testing {

/// coturn on free ports of 127.0.0.1, relaying to loopback peers. Throws when it does not start.
class TurnServer {
 public:
  TurnServer();

  /// "turn:HOST:PORT", with "?transport=" when one is given.
  std::string Url(const std::string& host = "127.0.0.1", const std::string& transport = "") const;
  /// "turns:localhost:PORT"; trust its certificate through SSL_CERT_FILE.
  std::string TlsUrl() const;
  std::string certificate_file() const { return folder_.Path("certificate.pem").value(); }
  std::string username() const { return "tester"; }
  const std::string& password() const { return password_; }

 private:
  bool Start();

  test_support::TempDir folder_;
  const std::string password_;
  int port_ = 0;
  int tls_port_ = 0;
  std::unique_ptr<test_support::ChildProcess> process_;
};

}  // namespace taurel_testing
