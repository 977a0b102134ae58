/*
 * Joins names to folders that the build defines as string literals; nothing checks that the path
 * exists.
 */
#include "testing/paths.h"

namespace test_support {

std::string SourcePath(const std::string& relative) { return SOURCE_DIR "/" + relative; }

std::string BinPath(const std::string& name) { return BUILD_DIR "/bin/" + name; }

std::string TestBinPath(const std::string& name) { return BUILD_DIR "/tests/" + name; }

}  // namespace test_support
