// Bob in a process of his own: says whether he sees and hears Ann, then stays until his input closes.

#include <iostream>

#include "support/client.h"

int main(int argc, char** argv) {
  using namespace taurel_testing;
  if (argc != 2) return 2;
  Stage stage;
  Client bob(stage, nlohmann::json::parse(argv[1]), kBob);
  std::cout << (bob.SeesAndHears(kAnn) ? "sees and hears" : "misses") << std::endl;
  std::cin.get();
}
