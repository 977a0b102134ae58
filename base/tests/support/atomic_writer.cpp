// Replaces the file named by its first argument with its second, so that a test can watch a write made in
// another environment. A third argument is the mode asked for, in octal.

#include <sys/types.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/file_util.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: atomic_writer FILE CONTENTS [MODE]\n");
    return 2;
  }
  char* end = nullptr;
  const unsigned long mode = argc == 4 ? std::strtoul(argv[3], &end, 8) : 0644;
  if (argc == 4 && (*end != '\0' || mode > 07777)) {
    std::fprintf(stderr, "not an octal mode: %s\n", argv[3]);
    return 2;
  }
  if (base::WriteFileAtomically(base::FilePath(argv[1]), argv[2], static_cast<mode_t>(mode))) return 0;
  std::printf("%s\n", std::strerror(errno));
  return 1;
}
