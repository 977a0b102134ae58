/*
 * Checks the table of interface texts, loaded from a JSON file, in its two fallbacks: a key
 * without a text stands for itself, and a file that cannot be used leaves the previous table in
 * force.
 */
#include <gtest/gtest.h>

#include "base_view/utility/i18n/i18n_manager.h"
#include "testing/temp_dir.h"

namespace client_mirel {
namespace {

TEST(StringTable, AnswersWithTheKeyWhereItHasNoText) {
  test_support::TempDir dir;
  I18NManager table;
  EXPECT_EQ(table.GetLocalizedString("text"), "text");
  // The file starts with a UTF-8 byte order mark, which must not stop it from being parsed.
  ASSERT_TRUE(table.Initialize(dir.Write("zh.json",
                                         "\xEF\xBB\xBF"
                                         R"({"text": "会议", "empty": "", "null": null, "number": 1})")
                                   .value()));

  EXPECT_EQ(table.GetLocalizedString("text"), "会议");
  // An empty string is a text in its own right, unlike null or a number, which fall back to the
  // key.
  EXPECT_EQ(table.GetLocalizedString("empty"), "");
  for (const char* key : {"null", "number", "absent"}) EXPECT_EQ(table.GetLocalizedString(key), key);

  // Valid JSON that is not an object still loads. It replaces the old table with one that has no
  // texts.
  ASSERT_TRUE(table.Initialize(dir.Write("array.json", R"(["text"])").value()));
  EXPECT_EQ(table.GetLocalizedString("text"), "text");
}

TEST(StringTable, KeepsTheOldTableWhenTheNewOneIsUnusable) {
  test_support::TempDir dir;
  I18NManager table;
  ASSERT_TRUE(table.Initialize(dir.Write("good.json", R"({"key": "text"})").value()));
  // In turn: no such file, a folder, an empty file and JSON that breaks off.
  for (const auto& path : {dir.Path("missing.json"), dir.path(), dir.Write("empty.json", ""),
                           dir.Write("cut.json", "{\"key\"")}) {
    EXPECT_FALSE(table.Initialize(path.value())) << path.value();
  }
  EXPECT_EQ(table.GetLocalizedString("key"), "text");
}

}  // namespace
}  // namespace client_mirel
