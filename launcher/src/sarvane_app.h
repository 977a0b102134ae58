#pragma once

class SarvaneApp {
 public:
  /// Loads the host or the cleaner library and runs it. 0 when its entry point ran, else 1.
  int RunMain(int argc, char** argv);
};
