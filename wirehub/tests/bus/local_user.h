#pragma once

#include <pwd.h>
#include <unistd.h>

#include <string>

#include "testing/child_process.h"
#include "testing/users.h"

namespace wirehub_test {

/// A user of this machine that lives as long as the object, where one can be made and a process run as it.
class LocalUser {
 public:
  LocalUser() : name_("wirehub-" + std::to_string(getpid())) {
    // A namespace that cannot switch users may still reach the user database and leave half an entry in it.
    failure_ = test_support::WhyNoProcessCanRunAs(test_support::kNobody);
    if (!failure_.empty()) return;
    test_support::ProcessOptions options;
    options.capture_errors = true;
    const auto made = test_support::RunCommand(
        {"useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", name_}, {}, options);
    const passwd* const entry = getpwnam(name_.c_str());
    if (made.exit_code != 0 || !entry) {
      failure_ = "useradd failed: " + made.output;
      return;
    }
    uid_ = entry->pw_uid;
    failure_ = test_support::WhyNoProcessCanRunAs(uid_);
  }
  LocalUser(const LocalUser&) = delete;
  ~LocalUser() {
    if (getpwnam(name_.c_str())) test_support::RunCommand({"userdel", name_});
  }

  /// Empty once the user exists and a process may run as it.
  const std::string& failure() const { return failure_; }
  uid_t uid() const { return uid_; }

 private:
  const std::string name_;
  std::string failure_;
  uid_t uid_ = 0;
};

}  // namespace wirehub_test
