// Runs a fuzz target over the files of one folder, in builds that have no libFuzzer.

#include <filesystem>

#include "base/file_util.h"
#include "testing/fuzz.h"

int main(int argc, char** argv) {
  test_support::Require(argc == 2 && !std::filesystem::is_empty(argv[1]), "there is a folder of cases");
  for (const auto& file : std::filesystem::directory_iterator(argv[1])) {
    std::fprintf(stderr, "%s\n", file.path().c_str());
    std::string input;
    test_support::Require(base::ReadFileToString(base::FilePath(file.path().string()), &input),
                          "a case can be read");
    test_support::Fuzz(input);
  }
}
