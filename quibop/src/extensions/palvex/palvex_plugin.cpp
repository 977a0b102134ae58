#include "base/logging.h"
#include "base/utf.h"
#include "extensions/palvex/strategy_fetch.h"
#include "palvex/device_util.h"
#include "qnextension/component/class_factory.h"
#include "qnextension/component/json_reading.h"

__attribute__((visibility("default"))) std::wstring g_appDataPath;

namespace {

using qnextension::Json;
using qnextension::Member;

constexpr std::chrono::seconds kFetchTimeout(30);

const Json& DataOf(const Json& strategy) { return Member(Member(strategy, "content"), "data"); }

}  // namespace

class PalvexPlugin final : public by::Component<IPalvex> {
 public:
  bool Init(const std::wstring& appDataPath, const PalvexRequestFunction& request) override {
    g_appDataPath = appDataPath;
    request_ = request;
    fetched_ = get_sensitive_word_list();
    return fetched_;
  }

  std::string GetQuvid() override try {
    return client_mirel::PXUtils::generateQUVID();
  } catch (const std::exception& error) {
    BASE_LOG(ERROR) << error.what();
    return {};
  }

  std::string GetWatermarkConfig() override {
    const Json strategy = Fetch("getAllStrategy data:");
    return DataOf(strategy).is_object() ? DataOf(strategy).dump() : std::string();
  }

  bool ContainsSensitiveWords(const std::wstring& text, std::wstring& matched) override {
    if (!fetched_) fetched_ = get_sensitive_word_list();
    std::wstring found;
    for (const std::wstring& word : words_) {
      if (text.find(word) != std::wstring::npos) found += (found.empty() ? L"" : L",") + word;
    }
    matched += found;
    return !found.empty();
  }

 private:
  Json Fetch(const char* log_label) const {
    const std::string data = FetchStrategy(request_, kFetchTimeout).value_or("");
    BASE_LOG(INFO) << log_label << data;
    return qnextension::ParseJson(data);
  }

  bool get_sensitive_word_list() {
    const Json strategy = Fetch("get_sensitive_word_list data:");
    const Json& words = Member(Member(DataOf(strategy), "xc"), "sensitiveWords");
    if (!words.is_array()) return false;
    words_.clear();
    for (const Json& word : words) {
      if (const std::string text = qnextension::Text(word); !text.empty())
        words_.push_back(base::UTF8ToWide(text));
    }
    return true;
  }

  PalvexRequestFunction request_;
  std::vector<std::wstring> words_;
  bool fetched_ = false;
};

BY_CLASS_TABLE(BY_CLASS(CLSID_IPalvex, PalvexPlugin));
