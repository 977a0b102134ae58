#include "palvex/json_object.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using PXVeltrane::JsonObject;

TEST(JsonObject, NumbersKeepTheirDigitsAndTheirKind) {
  const std::string text = R"(["1\"2",-9223372036854775808,{"3":18446744073709551615},7.0,0.0,1e+300])";
  JsonObject array(text);
  EXPECT_EQ(JsonObject(array).ToString(), text);
  EXPECT_EQ(array(1) + " " + array(3) + " " + array(4), "-9223372036854775808 7.000000 0.000000e+00");

  unsigned long wide = 0;
  int narrow = 0;
  bool flag = false;
  EXPECT_TRUE(array[2].Get("3", wide) && wide == ULONG_MAX);
  EXPECT_TRUE(array.Get(5, narrow) && narrow == INT_MAX);
  EXPECT_FALSE(array.Get(0, narrow) || array.Get(3, flag) || array.Get(-1, narrow));
}

TEST(JsonObject, EveryTypedFormWritesAndReadsItsKind) {
  JsonObject object;
  JsonObject array;
  int written = 0;
  const auto write = [&](auto value) {
    const std::string key = std::to_string(written++);
    return object.Add(key, value) && object.Replace(key, value) && array.Add(value) &&
           array.AddAsFirst(value) && array.Replace(0, value);
  };
  EXPECT_TRUE(write(JsonObject("{}")) && write(std::string("t")) && write(-1) && write(4294967295u) &&
              write(LONG_MIN) && write(ULONG_MAX) && write(0.5f) && write(2.5));
  EXPECT_TRUE(object.Add("b", false, true) && object.Replace("b", true, true) && array.Add(0, false) &&
              array.AddAsFirst(0, true) && array.Replace(1, 0, true));
  EXPECT_EQ(object.ToString(), R"({"0":{},"1":"t","2":-1,"3":4294967295,"4":-9223372036854775808,)"
                               R"("5":18446744073709551615,"6":0.5,"7":2.5,"b":true})");
  EXPECT_EQ(array.ToString(), R"([true,true,0.5,18446744073709551615,-9223372036854775808,4294967295,-1,"t",)"
                              R"({},{},"t",-1,4294967295,-9223372036854775808,18446744073709551615,0.5,2.5,)"
                              R"(false])");

  JsonObject copy;
  std::string text;
  int narrow = 0;
  unsigned int unsigned_narrow = 0;
  long wide = 0;
  unsigned long unsigned_wide = 0;
  bool flag = false;
  float single = 0;
  double real = 0;
  EXPECT_TRUE(object.Get("0", copy) && object.Get("1", text) && object.Get("2", narrow) &&
              object.Get("3", unsigned_narrow) && object.Get("4", wide) && object.Get("5", unsigned_wide) &&
              object.Get("b", flag) && object.Get("6", single) && object.Get("7", real));
  EXPECT_EQ(copy.ToString() + text + std::to_string(narrow) + std::to_string(unsigned_narrow),
            "{}t-14294967295");
  EXPECT_TRUE(wide == LONG_MIN && unsigned_wide == ULONG_MAX && flag && single == 0.5f && real == 2.5);
  EXPECT_TRUE(array.Get(8, copy) && array.Get(7, text) && array.Get(6, narrow) &&
              array.Get(5, unsigned_narrow) && array.Get(4, wide) && array.Get(3, unsigned_wide) &&
              array.Get(17, flag) && array.Get(2, single) && array.Get(16, real));
  EXPECT_TRUE(copy.ToString() == "{}" && text == "t" && narrow == -1 && wide == LONG_MIN && !flag &&
              real == 2.5);
}

TEST(JsonObject, ViewsFollowEveryChangeOfTheTree) {
  JsonObject object(R"({"a":{"x":1},"list":[{"n":1}]})");
  JsonObject& a = object["a"];
  object.Replace("A", JsonObject(R"({"x":2})"));
  EXPECT_EQ(a("x"), "2");
  object.Delete("a");
  EXPECT_TRUE(a.IsEmpty());

  object["later"].Add("lost", 1);
  object.AddEmptySubObject("later");
  object["later"].Add("kept", true, true);
  EXPECT_EQ(object["list"][0]("n"), "1");
  object["list"].AddAsFirst("head");
  EXPECT_EQ(object["list"][0].AsText(), "head");
  EXPECT_EQ(object.ToString(), R"({"list":["head",{"n":1}],"later":{"kept":true}})");

  std::string keys;
  for (std::string key; object.GetKey(key); keys += key) object.ReplaceWithNull("later");
  EXPECT_EQ(keys, "listlater");
  object = object["list"];
  EXPECT_EQ(object.GetArraySize(), 2);
}

TEST(JsonObject, ARefusedWriteSaysWhyAndChangesNothing) {
  JsonObject object(R"({"a":1})");
  const auto error = [&](bool result) { return result ? "succeeded" : object.last_error(); };
  EXPECT_EQ(error(object.Add("A", 2)), "key exists!");
  EXPECT_EQ(error(object.Add(2)), "not a json array! json object?");
  EXPECT_EQ(error(object.Add("b", JsonObject())), "prase json string error at ");
  EXPECT_FALSE(object.Replace("b", 2));
  EXPECT_EQ(object.ToString(), R"({"a":1})");
  EXPECT_EQ(error(object.Parse("[1,oops]")), "prase json string error at oops]");
  EXPECT_EQ(error(object.Delete(0)), "json data is null!");
}

}  // namespace
