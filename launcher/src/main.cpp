#include <malloc.h>

#include <sstream>
#include <string_view>

#include "launcher_log.h"
#include "sarvane_app.h"

namespace {

// By default a meeting's ninety threads spread over eight arenas for each core, and each arena keeps up to
// 64 MiB that is free: half a gigabyte after twenty meetings.
void LimitIdleMemory() {
  // More than a full-HD frame, so that frames reuse memory rather than ask the system for it each time.
  constexpr int kMostIdleBytes = 9 << 20;
  ::mallopt(M_ARENA_MAX, 2);
  ::mallopt(M_TRIM_THRESHOLD, kMostIdleBytes);
  ::mallopt(M_MMAP_THRESHOLD, kMostIdleBytes);
}

void LogCommandLine(int argc, char** argv) {
  std::stringstream line;
  log_to_file(line << "=================================");
  log_to_file(line << "argc = " << argc);
  for (int i = 0; i < argc; ++i) log_to_file(line << " argc[" << i << "] = " << argv[i]);
  if (argc > 1) {
    log_to_file(line << " s = " << argv[1]);
    // The doubled line marks renderer processes in the log.
    if (std::string_view(argv[1]) == "--type=renderer") log_to_file(line << " s = " << argv[1]);
  }
  log_to_file(line << " ---------------------------------");
}

}  // namespace

int main(int argc, char** argv) {
  LimitIdleMemory();
  LogCommandLine(argc, argv);
  return SarvaneApp().RunMain(argc, argv);
}
