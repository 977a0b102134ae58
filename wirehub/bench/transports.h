#pragma once

#include <memory>
#include <string>
#include <vector>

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

/// What a benchmark runs as its servers: the program itself, with the transport's name and the port.
std::vector<std::string> ServerCommand(const Transport& transport, int port);
/// Serves, and never returns, when the arguments are those of ServerCommand; false otherwise.
bool ServeIfAsked(int argc, char** argv);

}  // namespace wirehub_bench
