// Usage: wirehub_peer host|invoker PORT [UID]
//
// The other process of a test. It prints one line for each event and takes these commands:
//   host:     answer | push URI BODY
//   invoker:  call URI BODY | flood
// At the end of its input it exits without stopping anything.

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "application/application.h"

namespace wirehub_test {
namespace {

void Print(const std::string& event) { dprintf(STDOUT_FILENO, "%s\n", event.c_str()); }

void KeepCalling(const Invoker* invoker) {
  const auto again = NewContext([invoker](const std::string&) { KeepCalling(invoker); });
  (*invoker)->InvokeService("test.echo", std::string(4096, 'x').c_str(), again.get());
}

[[noreturn]] void RunHost(int port) {
  const Host host({port, kHostBizType}, Print);
  host->Start();
  for (std::string command, uri, body; std::cin >> command;) {
    if (command == "answer") {
      host.service->AnswerOldest();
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
