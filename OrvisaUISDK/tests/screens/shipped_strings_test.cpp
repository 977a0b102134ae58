#include <gmock/gmock.h>

#include <QString>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "testing/paths.h"

namespace {

/// The number of placeholders in the text of each key.
std::map<std::string, int> Placeholders(const std::string& language) {
  std::ifstream file(test_support::SourcePath("standins/host/strings/" + language + ".json"));
  const nlohmann::json table = nlohmann::json::parse(file);
  std::map<std::string, int> counts;
  for (const auto& [key, text] : table.items()) counts[key] = QString::fromStdString(text).count('%');
  return counts;
}

TEST(ShippedStrings, BothLanguagesHaveTheSameKeysAndPlaceholders) {
  EXPECT_THAT(Placeholders("zh"), testing::ContainerEq(Placeholders("en")));
}

}  // namespace
