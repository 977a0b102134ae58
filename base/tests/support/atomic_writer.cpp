// Replaces the file named by its first argument with its second, so that a test can watch a write made in
// another environment.

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/file_util.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: atomic_writer FILE CONTENTS\n");
    return 2;
  }
  if (base::WriteFileAtomically(base::FilePath(argv[1]), argv[2])) return 0;
  std::printf("%s\n", std::strerror(errno));
  return 1;
}
