#pragma once

#include <string>

namespace test_support {

/// Debian's interpreter, the one that sees the python3-* packages.
inline constexpr char kPython[] = "/usr/bin/python3";

/// A file of the repository.
std::string SourcePath(const std::string& relative);
/// A built deliverable, such as "libwirehub.so".
std::string BinPath(const std::string& name);
/// A program or library that was built for tests only.
std::string TestBinPath(const std::string& name);

}  // namespace test_support
