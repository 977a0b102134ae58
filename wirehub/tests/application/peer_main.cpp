// Usage: wirehub_peer host|invoker PORT [UID]
//        wirehub_peer worker PORT CALLED_PORT
//
// The other process of a test. It prints one line for each event and takes these commands:
//   host:     answer | push URI BODY | stream COUNT BYTES TIMEOUT_MS
//   invoker:  call URI BODY | flood | stream COUNT BYTES TIMEOUT_MS
//   worker:   call URI BODY | fork keep|destroy | destroy
// A worker has a host on PORT and an invoker of CALLED_PORT. Its fork makes a child that does not
// exec and lives on, for at most kWorkerLifetime, keeping or destroying what it inherited; the
// parent prints "forked PID". Its destroy destroys the host and the invoker.
// A stream keeps COUNT pushes or calls of test.echo with BYTES in flight, each with the time-out
// given, and prints "timeouts N" at every 256th that times out. At the end of its input the peer
// exits without stopping anything.

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>

#include "application/application.h"

namespace wirehub_test {
namespace {

constexpr std::chrono::seconds kWorkerLifetime{300};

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

/// Lets go of the test's pipes, so that the test sees the parent's end, and waits to be killed.
[[noreturn]] void LiveOn() {
  const int nowhere = open("/dev/null", O_RDWR | O_CLOEXEC);
  dup2(nowhere, STDIN_FILENO);
  dup2(nowhere, STDOUT_FILENO);
  alarm(kWorkerLifetime.count());
  for (;;) pause();
}

[[noreturn]] void RunWorker(int port, int called_port) {
  auto host = std::make_unique<Host>(Settings{port, kHostBizType}, Print);
  (*host)->Start();
  auto invoker = std::make_unique<Invoker>(Settings{called_port, kInvokerBizType}, Print);
  for (std::string command, word, body; std::cin >> command;) {
    if (command == "fork" && std::cin >> word) {
      const pid_t pid = fork();
      if (pid == 0) {
        if (word == "destroy") {
          host.reset();
          invoker.reset();
        }
        LiveOn();
      }
      Print("forked " + std::to_string(pid));
    } else if (command == "destroy") {
      host.reset();
      invoker.reset();
    } else if (std::cin >> word >> body) {
      (*invoker)->InvokeService(word.c_str(), body.c_str(), NewContext(Print).get());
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
  if (std::string(argv[1]) == "worker") {
    if (argc < 4) return 2;
    wirehub_test::RunWorker(std::stoi(argv[2]), std::stoi(argv[3]));
  }
  if (argc > 3 && setuid(std::stoi(argv[3])) != 0) return 2;
  const int port = std::stoi(argv[2]);
  if (std::string(argv[1]) == "host") wirehub_test::RunHost(port);
  wirehub_test::RunInvoker(port);
}
