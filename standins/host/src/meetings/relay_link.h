#pragma once

#include <functional>
#include <string>
#include <thread>

#include "base/scoped_fd.h"
#include "json_lines.h"

namespace host {

/// The connection to the relay, which stands where a real host has its messaging service. The messages
/// are listed in sarvane_servers/relay/README.md.
class RelayLink {
 public:
  ~RelayLink();

  /// Once. Throws when the relay is not there. `receive` runs on the link's own thread.
  void Connect(const std::string& socket_path, std::function<void(Json)> receive);
  /// From one thread at a time.
  void Send(const std::string& type, Json fields = Json::object());

 private:
  base::ScopedFd socket_;
  std::thread reader_;
};

}  // namespace host
