#include "testing/virtual_display.h"

#include <stdexcept>

#include "base/strings.h"

namespace test_support {
namespace {

std::string ReadDisplayName(ChildProcess& server) {
  const std::optional<std::string> number = server.ReadLine();
  if (!number) throw std::runtime_error("Xvfb did not start");
  return ":" + *number;
}

}  // namespace

// setpriv ties the server to this process, so that a crashed test leaves none behind.
VirtualDisplay::VirtualDisplay(int width, int height)
    : server_({"setpriv", "--pdeathsig", "TERM", "Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-noreset",
               "-screen", "0", base::StringPrintf("%dx%dx24", width, height)}),
      name_(ReadDisplayName(server_)),
      display_variable_("DISPLAY", name_) {}

}  // namespace test_support
