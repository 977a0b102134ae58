/*
 * Pins down the value type that views and models exchange: which kind a C++ value turns into, that
 * reads never convert, how missing entries behave, and that copies are independent.
 */
#include "base_view/variant.h"

#include <gtest/gtest.h>

namespace client_mirel {
namespace {

TEST(Variant, TakesTheKindOfItsValue) {
  int object = 0;
  // A default Variant is a false Bool, not Empty, which takes std::monostate. Signed and unsigned
  // integers stay distinct, and a literal must become a String, not a bool or a plain pointer.
  const std::pair<Variant, VariantKind> cases[] = {
      {Variant(), VariantKind::Bool},       {std::monostate(), VariantKind::Empty},
      {1.5, VariantKind::Double},           {size_t{3}, VariantKind::Uint64},
      {1010, VariantKind::Int64},           {&object, VariantKind::VoidPt},
      {nullptr, VariantKind::VoidPt},       {"literal", VariantKind::String},
      {VariantArray{}, VariantKind::Array}, {VariantMap{}, VariantKind::Map},
  };
  for (const auto& [value, kind] : cases) EXPECT_EQ(value.kind(), kind);
}

TEST(Variant, RefusesEveryOtherKind) {
  Variant number = 1;
  // Even a harmless conversion is refused: the 1 is an Int64 and can be read only as that.
  EXPECT_THROW(number.asUint64(), bad_variant_access);
  EXPECT_THROW(number.asDouble(), bad_variant_access);
  EXPECT_THROW(number.asBool(), bad_variant_access);
  EXPECT_THROW(number["key"], bad_variant_access);
  EXPECT_THROW(Variant(VariantMap{}).has(0), bad_variant_access);
  EXPECT_THROW(Variant(VariantArray{}).at("key"), bad_variant_access);
  EXPECT_EQ(number.asInt64(), 1);
}

TEST(Variant, MissingKeyReadsAsFalseAndBadIndexThrows) {
  Variant map = VariantMap{};
  EXPECT_THROW(map.at("k"), std::out_of_range);
  EXPECT_FALSE(map.has("k"));
  // The index operator adds a missing key with a default value, which reads as false. That is why
  // the key exists on the next line, although nothing was assigned.
  EXPECT_FALSE(map["k"].asBool());
  EXPECT_TRUE(map.has("k"));

  Variant array = VariantArray{1, 2};
  for (const int index : {-1, 2}) {
    EXPECT_FALSE(array.has(index));
    EXPECT_THROW(array.at(index), std::out_of_range);
    EXPECT_THROW(array[index], std::out_of_range);
  }
}

TEST(Variant, CopiesDeeplyEvenFromItsOwnElement) {
  Variant tree = VariantMap{{"inner", VariantMap{{"n", 1}}}};
  Variant copy = tree;
  copy["inner"]["n"] = 2;
  // The source lives inside the tree being replaced, so it has to be copied before the old content
  // is freed. The 1 also shows that the change to the copy did not reach this tree.
  tree = tree["inner"];
  EXPECT_EQ(tree.dump(), "{n:1; }");
}

TEST(Variant, DumpsADiagnosticForm) {
  const Variant tree = VariantMap{{"b", VariantArray{-3, true, 0.5, 7u}}, {"a", "\"x"}};
  // Keys come out sorted, entries keep their trailing separators and strings are neither quoted
  // nor escaped, so the text is for reading and cannot be parsed back.
  EXPECT_EQ(tree.dump(), "{a:\"x; b:[-3, true, 0.500000, 7, ]; }");
  EXPECT_THROW(MakeVariantMap({{"pointer", &tree}})->dump(), bad_variant_access);
}

}  // namespace
}  // namespace client_mirel
