#include <malloc.h>

#include <sstream>
#include <string_view>

#include "launcher_log.h"
#include "sarvane_app.h"

namespace {

// By default there are eight for each core. A meeting's ninety threads spread over all of them, and each
// keeps the most that it ever held: half a gigabyte after twenty meetings.
constexpr int kMallocArenas = 2;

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
  ::mallopt(M_ARENA_MAX, kMallocArenas);
  LogCommandLine(argc, argv);
  return SarvaneApp().RunMain(argc, argv);
}
