// Uploads 1 GiB, then has one curl process post the same chunks over a single connection.

#include <sys/resource.h>

#include <cstdio>

#include "base/file_util.h"
#include "base/random.h"
#include "bench_host.h"
#include "corlix/network.h"
#include "testing/stopwatch.h"

namespace {

constexpr size_t kChunkBytes = 8 << 20;
constexpr int kChunks = 128;

/// Writes one chunk to "chunk", and that chunk over and over to "whole".
void WriteFiles(const test_support::TempDir& folder) {
  std::string chunk(kChunkBytes, '\0');
  base::RandBytes(chunk.data(), chunk.size());
  folder.Write("chunk", chunk);
  for (int i = 0; i < kChunks; ++i) base::AppendToFile(folder.Path("whole"), chunk);
}

void UploadWithCurl(BenchHost& bench) {
  const std::string stem = bench.host->GetCorlixHost() + "/log/upload/";
  const std::string sizes =
      "file_size=" + std::to_string(kChunkBytes * kChunks) + "&chunk_numbers=" + std::to_string(kChunks);
  const auto curl = [&](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"curl", "-sS", "-H", "Expect:", "--cacert", bench.server.ca_file()});
    return test_support::ChildProcess(arguments).ReadToEnd(std::chrono::minutes(10));
  };
  const std::string id = nlohmann::json::parse(curl({stem + "transaction?" + sizes}))["content"]["uploadId"];
  curl({"-F", "media=@" + bench.home.Path("chunk").value() + ";type=application/x-zip-compressed",
        stem + "chunk?upload_id=" + id + "&chunk_sequence=[1-" + std::to_string(kChunks) + "]"});
  curl({stem + "transaction?upload_id=" + id + '&' + sizes});
}

}  // namespace

int main() {
  BenchHost bench;
  WriteFiles(bench.home);
  const double ours = test_support::SecondsOf(
      [&] { Corlix::ICorlixNetwork::GetInstance()->UploadFile(bench.home.Path("whole"), nullptr, nullptr); });
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const double curl = test_support::SecondsOf([&] { UploadWithCurl(bench); });

  const nlohmann::json media = bench.server.Order("media");
  if (media.size() != 2 || media[0]["sha256"] != media[1]["sha256"]) {
    std::puts("The two uploads did not arrive alike");
    return 1;
  }
  std::printf("1 GiB: %.2f s, curl %.2f s: %.2f times (under 1.5); peak memory %ld MiB (under 64)\n", ours,
              curl, ours / curl, usage.ru_maxrss / 1024);
}
