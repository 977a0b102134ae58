#pragma once

#include <vector>

#include "base/scoped_fd.h"

namespace wirehub_test {

/// Eleven consecutive free ports that no other test uses while this object lives. They lie below
/// the range from which the system picks the ports of outgoing connections.
class PortWindow {
 public:
  static constexpr int kSize = 11;

  PortWindow();
  int first() const { return first_; }
  /// Holds a port of the window with a listener that never says anything.
  void Occupy(int port);

 private:
  int first_ = 0;
  base::ScopedFd reservation_;
  std::vector<base::ScopedFd> listeners_;
};

/// Both give a closed descriptor on failure.
base::ScopedFd ListenOn(int port);
base::ScopedFd ConnectTo(int port);

}  // namespace wirehub_test
