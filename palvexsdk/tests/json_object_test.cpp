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
