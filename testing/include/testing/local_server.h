#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/temp_dir.h"

namespace test_support {

/// Runs one module of the package in standins/servers on free ports of 127.0.0.1. Its files, the
/// authority's among them, lie in a folder of this object's, so that they go even when the server is killed.
/// Failures throw.
class LocalServer {
 public:
  /// Returns once the server listens.
  explicit LocalServer(const std::string& module, const std::vector<std::string>& arguments = {});

  /// All that the server announced when it was ready.
  const nlohmann::json& facts() const { return facts_; }
  int port() const { return facts_.at("port"); }
  /// The authority behind the server's certificate; put it into SSL_CERT_FILE to trust the server.
  std::string ca_file() const { return facts_.at("ca_file"); }

  /// Calls the server's `order_<name>` method with the members of `arguments` and returns its result.
  nlohmann::json Order(const std::string& name, const nlohmann::json& arguments = nlohmann::json::object());

  ChildProcess& process() { return process_; }

 private:
  nlohmann::json ReadAnswer();

  TempDir folder_;
  ChildProcess process_;
  nlohmann::json facts_;
};

}  // namespace test_support
