#include "extensions/palvex/strategy_fetch.h"

#include <gtest/gtest.h>

namespace {

TEST(StrategyFetch, GivesUpOnASilentHostAndIgnoresItsLateAnswer) {
  PalvexResponseCallback kept;
  EXPECT_FALSE(FetchStrategy([&](const auto& answer) { kept = answer; }, std::chrono::milliseconds(10)));
  kept(0, "late");
  kept(0, "later");
}

}  // namespace
