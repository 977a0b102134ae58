// A device as a process of its own: executes each line of its input and answers with one.
// Arguments: its folder and the authority's public key in hexadecimal.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "base/strings.h"
#include "cipherkit/protocol/certificates.h"
#include "folder_host.h"

int main(int argc, char** argv) {
  std::string authority;
  if (argc != 3 || !base::HexDecode(argv[2], &authority)) return 2;
  const std::string folder = argv[1];
  authority.copy(reinterpret_cast<char*>(&gCAPKV2), sizeof gCAPKV2);

  // A full log queue spills to standard output, which therefore joins the log.
  FILE* const answers = fdopen(dup(STDOUT_FILENO), "w");
  dup2(open((folder + "/log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600), STDOUT_FILENO);
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);

  test_host::StartLibrary(folder);
  for (std::string line; std::getline(std::cin, line);) {
    std::fprintf(answers, "%s\n", test_host::Execute(line).c_str());
    std::fflush(answers);
  }
}
