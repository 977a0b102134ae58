#pragma once

#include <pwd.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "testing/child_process.h"

namespace wirehub_test {

/// A user of this machine that lives as long as the object; only root can make one.
class LocalUser {
 public:
  LocalUser() : name_("wirehub-" + std::to_string(getpid())) {
    test_support::ProcessOptions options;
    options.capture_errors = true;
    const auto made = test_support::RunCommand(
        {"useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", name_}, {}, options);
    const passwd* const entry = getpwnam(name_.c_str());
    if (made.exit_code != 0 || !entry) throw std::runtime_error("useradd failed: " + made.output);
    uid_ = entry->pw_uid;
  }
  LocalUser(const LocalUser&) = delete;
  ~LocalUser() { test_support::RunCommand({"userdel", name_}); }

  uid_t uid() const { return uid_; }

 private:
  const std::string name_;
  uid_t uid_ = 0;
};

}  // namespace wirehub_test
