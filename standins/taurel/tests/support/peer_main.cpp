// Bob in a process of his own: says whether he sees and hears Ann, then whether pictures come of each stream
// that a line of his input names, and stays until his input closes.

#include <iostream>
#include <string>

#include "support/client.h"
#include "testing/wait.h"

int main(int argc, char** argv) {
  using namespace taurel_testing;
  if (argc != 2) return 2;
  Stage stage;
  Client bob(stage, nlohmann::json::parse(argv[1]), kBob);
  std::cout << (bob.SeesAndHears(kAnn) ? "sees and hears" : "misses") << std::endl;
  for (std::string stream; std::getline(std::cin, stream);) {
    const bool pictures = test_support::WaitUntil([&] { return bob.View(stream).count() > 3; });
    std::cout << (pictures ? "sees " : "misses ") << stream << std::endl;
  }
}
