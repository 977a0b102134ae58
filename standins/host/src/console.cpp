/*
 * Keeps the real standard output under a private descriptor, puts a file in its place, and then
 * answers each input line with one JSON line. Answers and announcements both pass through `Say`,
 * whose lock keeps lines from different threads whole.
 */
#include "console.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace host {

// The copy has to come before `dup2`, which closes the original descriptor 1.
Console::Console(const base::FilePath& stray_output) : output_(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0)) {
  const base::ScopedFd file(::open(stray_output.value().c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600));
  if (::dup2(file.get(), STDOUT_FILENO) < 0) throw std::runtime_error("cannot write " + stray_output.value());
}

void Console::ObeyUntilInputEnds() {
  JsonLineReader input(STDIN_FILENO);
  while (const std::optional<Json> line = input.Read()) {
    // A failing order, or a line that is not JSON, costs one error answer and the loop goes on.
    try {
      const auto order = orders_.find(line->at("order"));
      if (order == orders_.end()) throw std::runtime_error("there is no such order");
      Say({{"result", order->second(line->value("arguments", Json::object()))}});
    } catch (const std::exception& error) {
      Say({{"error", error.what()}});
    }
  }
}

void Console::Announce(const std::string& event, const Json& details) {
  Say({{"event", event}, {"details", details}});
}

void Console::Say(const Json& line) {
  const std::lock_guard lock(output_mutex_);
  WriteJsonLine(output_.get(), line);
}

}  // namespace host
