// Usage: wirehub_peer host|invoker PORT [UID]
//
// The other process of a test. It prints one line for each event and takes these commands:
//   host:     answer | push URI BODY | stream COUNT BYTES TIMEOUT_MS
//   invoker:  call URI BODY | flood | stream COUNT BYTES TIMEOUT_MS
// A stream keeps COUNT pushes or calls of test.echo with BYTES in flight, each with the time-out
// given, and prints "timeouts N" at every 256th that times out. At the end of its input the peer
// exits without stopping anything.

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <iostream>

#include "application/application.h"

namespace wirehub_test {
namespace {

void Print(const std::string& event) { dprintf(STDOUT_FILENO, "%s\n", event.c_str()); }

void KeepCalling(const Invoker* invoker) {
  const auto again = NewContext([invoker](const std::string&) { KeepCalling(invoker); });
  (*invoker)->InvokeService("test.echo", std::string(4096, 'x').c_str(), again.get());
}

class Stream {
 public:
  using Send = std::function<void(const char* body, wirehub::IRequestContext* context)>;

  Stream(Send send, size_t bytes, int timeout_ms)
      : send_(std::move(send)), body_(bytes, 'x'), timeout_ms_(timeout_ms) {}

  void Next() {
    const auto again = NewContext(
        [this](const std::string& outcome) {
          if (outcome == "timed out" && ++timeouts_ % 256 == 0)
            Print("timeouts " + std::to_string(timeouts_));
          Next();
        },
        timeout_ms_);
    send_(body_.c_str(), again.get());
  }

 private:
  const Send send_;
  const std::string body_;
  const int timeout_ms_;
  std::atomic<int> timeouts_{0};
};

/// Reads the rest of a stream command. The stream lives until the process ends.
void StartStream(Stream::Send send) {
  int count = 0, timeout_ms = 0;
  size_t bytes = 0;
  if (!(std::cin >> count >> bytes >> timeout_ms)) return;
  auto* const stream = new Stream(std::move(send), bytes, timeout_ms);
  for (int i = 0; i < count; ++i) stream->Next();
}

[[noreturn]] void RunHost(int port) {
  const Host host({port, kHostBizType}, Print);
  host->Start();
  for (std::string command, uri, body; std::cin >> command;) {
    if (command == "answer") {
      host.service->AnswerOldest();
    } else if (command == "stream") {
      StartStream([&host](const char* body, auto* context) { host->Push("test.echo", body, context); });
    } else if (std::cin >> uri >> body) {
      host->Push(uri.c_str(), body.c_str(), NewContext(Print).get());
    }
  }
  std::exit(0);
}

[[noreturn]] void RunInvoker(int port) {
  const Invoker invoker({port, kInvokerBizType}, Print);
  for (std::string command, uri, body; std::cin >> command;) {
    if (command == "flood") {
      for (int i = 0; i < 20; ++i) KeepCalling(&invoker);
    } else if (command == "stream") {
      StartStream([&invoker](const char* body, auto* context) {
        invoker->InvokeService("test.echo", body, context);
      });
    } else if (std::cin >> uri >> body) {
      invoker->InvokeService(uri.c_str(), body.c_str(), NewContext(Print).get());
    }
  }
  std::exit(0);
}

}  // namespace
}  // namespace wirehub_test

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  // First, as the other user may not be able to read the build folder.
  wirehub_test::LoadLibrary();
  if (argc > 3 && setuid(std::stoi(argv[3])) != 0) return 2;
  const int port = std::stoi(argv[2]);
  if (std::string(argv[1]) == "host") wirehub_test::RunHost(port);
  wirehub_test::RunInvoker(port);
}
