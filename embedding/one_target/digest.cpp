#include <cstring>
#include <iostream>

#include "patchcore/md5.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::cout << CMd5::GetMd5ForString(argv[1], static_cast<unsigned int>(std::strlen(argv[1]))) << '\n';
}
