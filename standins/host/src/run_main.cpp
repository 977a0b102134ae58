#include <iostream>

extern "C" __attribute__((visibility("default"))) int RunMain(int argc, char** argv, const char* version) {
  std::cout << "Sarvane " << version << '\n';
  for (int i = 1; i < argc; ++i) std::cout << "argument " << i << ": " << argv[i] << '\n';
  return 0;
}
