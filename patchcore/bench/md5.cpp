#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

#include "base/file_util.h"
#include "base/random.h"
#include "base/strings.h"
#include "patchcore/md5.h"
#include "testing/child_process.h"
#include "testing/stopwatch.h"
#include "testing/temp_dir.h"

namespace {

using test_support::SecondsOf;

long PeakKiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main() {
  const test_support::TempDir dir;
  const base::FilePath file = dir.Path("package");
  std::string mebibyte(1 << 20, '\0');
  base::RandBytes(mebibyte.data(), mebibyte.size());
  for (int i = 0; i < 1024; ++i) base::AppendToFile(file, mebibyte);

  const long peak_before = PeakKiB();
  std::string ours, theirs;
  double our_time = 1e9, their_time = 1e9;
  for (int run = 0; run < 3; ++run) {
    our_time =
        std::min(our_time, SecondsOf([&] { ours = CMd5::GetMd5ForFile(file.value().c_str(), false); }));
    their_time = std::min(their_time, SecondsOf([&] {
                            theirs = test_support::RunCommand({"md5sum", file.value()}).output;
                          }));
  }
  std::printf("MD5 of 1 GiB: %.2f s, md5sum %.2f s, ratio %.2f (at most 1.25); peak memory grew by %ld KiB\n",
              our_time, their_time, our_time / their_time, PeakKiB() - peak_before);
  return base::EqualsIgnoreCaseASCII(ours, theirs.substr(0, 32)) ? 0 : 1;
}
