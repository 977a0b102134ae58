#pragma once

#include <cstddef>
#include <string>

namespace base {

/// From the kernel's secure generator. Aborts rather than hand out predictable bytes.
void RandBytes(void* output, size_t size);
/// Both ends are included.
int RandInt(int min, int max);
/// A random (version 4) GUID in lower-case groups of 8-4-4-4-12 digits.
std::string GenerateGUID();

}  // namespace base
