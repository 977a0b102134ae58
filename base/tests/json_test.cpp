/*
 * Checks that parsing refuses malformed, too deep and out-of-range JSON, and that dumping replaces
 * bytes that are not UTF-8.
 */
#include "base/json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

std::string Nested(size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST(Json, RefusesBrokenAndOverlyDeepText) {
  // The limit itself is allowed: three levels pass under 3, while Nested(4) below fails.
  EXPECT_EQ(base::ParseJson<json>(Nested(3), 3).value().dump(), "[[[]]]");
  EXPECT_TRUE(base::ParseJson<json>("null", 3).value().is_null());
  for (const std::string& text : {Nested(4), Nested(200'000), std::string("{"), std::string("1e999")})
    EXPECT_FALSE(base::ParseJson<json>(text, 3).has_value()) << text.substr(0, 10);
}

TEST(Json, ReplacesBytesThatAreNotUtf8) { EXPECT_EQ(base::DumpJson(json("a\xff")), "\"a\uFFFD\""); }

}  // namespace
