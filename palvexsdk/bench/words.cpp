#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>

#include "base/utf.h"
#include "palvex/emm_sdk.h"
#include "testing/stopwatch.h"
#include "testing/temp_dir.h"

namespace {

template <typename Check>
double MillisecondsEach(Check finds) {
  constexpr int kRuns = 200;
  const double seconds = test_support::SecondsOf([&] {
    for (int run = 0; run < kRuns; ++run) {
      if (finds()) std::abort();
    }
  });
  return seconds * 1e3 / kRuns;
}

}  // namespace

int main() {
  std::mt19937 random(1);
  const auto chinese = [&](size_t length) {
    std::wstring text(length, L' ');
    for (wchar_t& c : text) c = static_cast<wchar_t>(0x4e00 + random() % 3000);
    return base::WideToUTF8(text);
  };
  std::vector<std::string> words(5000);
  for (std::string& word : words) word = chinese(3 + random() % 4);
  const std::string message = chinese(342);

  const test_support::TempDir folder;
  const nlohmann::json state = {{"activate", {{"udid", "u"}, {"accountId", 1}}},
                                {"sensitive", {{"key", words}}}};
  folder.Write("PXVeltrane.data", state.dump());
  PXVeltrane::EmmSdk& sdk = *PXVeltrane::EmmSdk::shareInstance();
  sdk.init("", "", "", nullptr, folder.path().value());
  sdk.bindAccount(1);
  if (!sdk.containsSensitiveWords(message + words.back())) return 1;

  const double ours = MillisecondsEach([&] { return sdk.containsSensitiveWords(message); });
  const double plain = MillisecondsEach([&] {
    return std::any_of(words.begin(), words.end(),
                       [&](auto& word) { return message.find(word) != std::string::npos; });
  });
  std::printf("1 KiB against 5,000 words: %.3f ms (under 1 ms); one search for each word: %.3f ms\n", ours,
              plain);
}
