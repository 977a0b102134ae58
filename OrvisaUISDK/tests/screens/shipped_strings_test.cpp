/*
 * Compares the two language tables with each other, and the keys that the sources look up with the
 * English table, using the placeholder counts per key for both.
 */
#include <gmock/gmock.h>

#include <QDirIterator>
#include <QRegularExpression>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "testing/paths.h"

namespace {

using nlohmann::json;

/// The number of placeholders in the text of each key.
std::map<std::string, int> Placeholders(const std::string& language) {
  std::ifstream file(test_support::SourcePath("standins/host/strings/" + language + ".json"));
  std::set<json> keys;
  // A parsed object keeps one value per key, which would hide duplicates, so the callback notes
  // each key as it is read; returning true keeps the value.
  const json table = json::parse(file, [&](int /*depth*/, json::parse_event_t event, const json& key) {
    EXPECT_TRUE(event != json::parse_event_t::key || keys.insert(key).second) << key << " is listed twice";
    return true;
  });
  std::map<std::string, int> counts;
  // Counts percent signs, not whole placeholders: "%s of %s" gives 2, and so would "100%%".
  for (const auto& [key, text] : table.items()) counts[key] = QString::fromStdString(text).count('%');
  return counts;
}

TEST(ShippedStrings, BothLanguagesHaveTheSameKeysAndPlaceholders) {
  EXPECT_THAT(Placeholders("zh"), testing::ContainerEq(Placeholders("en")));
}

TEST(ShippedStrings, EveryKeyThatTheSourcesLookUpHasAText) {
  // Captures a literal passed straight to a call such as LocalizedX("key") or showToast("key"),
  // and also a quoted meeting_toast_ key anywhere.
  const QRegularExpression lookup(R"re((?:(?:Localized|[Tt]oast)\w*\("|"(?=meeting_toast_))(\w+)")re");
  const std::map<std::string, int> table = Placeholders("en");
  int lookups = 0;
  QDirIterator sources(test_support::SourcePath("OrvisaUISDK/src").c_str(), {"*.cpp"}, QDir::Files,
                       QDirIterator::Subdirectories);
  while (sources.hasNext()) {
    QFile source(sources.next());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    for (auto found = lookup.globalMatch(source.readAll()); found.hasNext(); ++lookups) {
      const std::string key = found.next().captured(1).toStdString();
      EXPECT_EQ(table.count(key), 1U) << key;
    }
  }
  // Without this, a pattern or path that matches nothing would pass.
  EXPECT_GT(lookups, 0);
}

}  // namespace
