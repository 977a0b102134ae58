#pragma once

#include <sys/types.h>

#include <string>

namespace test_support {

inline constexpr uid_t kNobody = 65534;

/// Empty when this process may start another that runs as `uid`, or else what stands in the way. Being root
/// is not enough: a user namespace, as under an emulator, may map root alone.
std::string WhyNoProcessCanRunAs(uid_t uid);

}  // namespace test_support
