#include <algorithm>
#include <fstream>

#include "patchcore/utils.h"

namespace Utils {

bool WriteFileText(const char* path, const char* data, int length) {
  if (!path || length < 0 || (!data && length > 0)) return false;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(data, length);
  file.close();
  return file.good();
}

std::string ReadFileText(const char* path, int max_length) {
  if (!path) return {};
  std::ifstream file(path, std::ios::binary);
  std::string text;
  char block[16384];
  for (std::streamsize left = max_length; left > 0 && file; left -= file.gcount()) {
    file.read(block, std::min<std::streamsize>(left, sizeof block));
    char* const end = block + file.gcount();
    char* const zero = std::find(block, end, '\0');
    text.append(block, zero);
    if (zero != end) break;
  }
  return file.bad() ? std::string() : text;
}

}  // namespace Utils
