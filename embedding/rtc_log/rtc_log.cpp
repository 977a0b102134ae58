// Usage: rtc_log LOG_FOLDER
#include <iostream>

#include "rtcsdk/logger.h"
#include "rtcsdk/media_provider.h"

using namespace OVRTCMediaSdk;

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  // Makes the folder, parents too, and logs there from now on; else the log goes to standard error.
  OVRTCLogger::getInstance()->SetLogPath(argv[1]);
  // The argument is a name handed to the engine, which ignores it: it is no folder.
  const bool made = OVRTCMediaProvider::getInstance()->createPeerFactory("");
  std::cout << (made ? "engine ready" : "no engine") << '\n';
}
