#pragma once

#include <string>

#include "testing/child_process.h"
#include "testing/scoped_env.h"

namespace test_support {

/// A private X server, named in DISPLAY for as long as it lives. Throws when it cannot be started.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(int width = 1600, int height = 1000);

  const std::string& name() const { return name_; }

 private:
  ChildProcess server_;
  std::string name_;
  ScopedEnv display_variable_;
};

}  // namespace test_support
