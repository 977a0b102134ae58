#pragma once

#include <functional>
#include <string>

#include "json_lines.h"
#include "wirehub/wirehub.h"

namespace host {

// Both ends are given the same address: {"port", "peer_id"}.

/// Offers one service to another process, until this one ends. Returns once it listens. `answer` gets the
/// uri and the body on the bus's thread, and refuses by throwing.
void ServeOnBus(const Json& address, const std::string& service,
                std::function<std::string(const std::string& uri, const std::string& body)> answer);

class BusCaller {
 public:
  explicit BusCaller(const Json& address);
  BusCaller(const BusCaller&) = delete;
  BusCaller& operator=(const BusCaller&) = delete;
  ~BusCaller();

  /// Waits for the answer; throws when the call fails.
  std::string Call(const std::string& uri, const std::string& body = "");

 private:
  wirehub::IServiceInvoker* invoker_ = nullptr;
};

}  // namespace host
