#pragma once

#include <memory>
#include <string>

namespace wirehub_bench {

/// The calling end of a connection to an echo server in another process.
class EchoClient {
 public:
  virtual ~EchoClient() = default;
  /// Has `body` echoed `count` times, with up to `in_flight` of them under way.
  virtual void Run(const std::string& body, int count, int in_flight) = 0;
};

struct Transport {
  const char* name;
  /// Prints "ready" and serves until the process is ended.
  void (*serve)(int port);
  std::unique_ptr<EchoClient> (*connect)(int port);
};

extern const Transport kWirehub;
extern const Transport kZeroMq;
/// One echo at a time only.
extern const Transport kPlainTcp;

}  // namespace wirehub_bench
