#include <gtest/gtest.h>

#include "base/file_util.h"
#include "testing/temp_dir.h"

namespace {

using base::FilePath;

TEST(FilePath, JoinsAndSplitsAtSingleSeparators) {
  EXPECT_EQ(FilePath("/a//").Append("b").value(), "/a/b");
  EXPECT_EQ(FilePath("/").Append("b").value(), "/b");
  EXPECT_EQ(FilePath("/a").Append("").value(), "/a");
  EXPECT_EQ(FilePath("/a").DirName().value(), "/");
  EXPECT_EQ(FilePath("a.d/b/").BaseName().value(), "b");
  EXPECT_EQ(FilePath("a.d/b").RemoveExtension().value(), "a.d/b");
  EXPECT_TRUE(FilePath("a/../b").ReferencesParent());
  EXPECT_FALSE(FilePath("a/..b").ReferencesParent());
}

TEST(Files, AFailedReplacementLeavesNothingBehind) {
  const test_support::TempDir dir;
  ASSERT_TRUE(base::WriteFileAtomically(dir.Path("file"), "old"));
  ASSERT_TRUE(base::WriteFileAtomically(dir.Path("file"), "new"));
  ASSERT_TRUE(base::CreateDirectory(dir.Path("folder/child")));

  EXPECT_FALSE(base::WriteFileAtomically(dir.Path("folder"), "text"));
  EXPECT_EQ(dir.Read("file"), "new");
  EXPECT_EQ(base::ListDirectory(dir.path()).size(), 2u);
}

}  // namespace
