#include <gmock/gmock.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <random>

#include "p2p/idl/json_archive.h"
#include "p2p/idl/json_quote.h"
#include "p2p/idl/text_kernel.h"

namespace {

/// Texts of many lengths made of the pieces that the fast paths treat apart, so that each lands
/// at every offset of a block and across its end.
std::vector<std::string> TextsOf(const std::vector<std::string>& pieces, int count, size_t longest) {
  std::mt19937 chance(7);
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) {
    std::string text;
    const size_t length = chance() % longest;
    while (text.size() < length) text += pieces[chance() % pieces.size()];
    texts.push_back(text);
  }
  return texts;
}

/// Runs `check` with each kernel that the processor has, then goes back to the usual one.
template <class Check>
void WithEachKernel(Check check) {
  const auto kernels = srlz::UsableTextKernels();
  for (const srlz::TextKernel kernel : kernels) {
    SCOPED_TRACE(testing::Message() << "kernel " << static_cast<int>(kernel));
    srlz::ChooseTextKernel(kernel);
    ASSERT_EQ(srlz::CurrentTextKernel(), kernel);
    check();
  }
  srlz::ChooseTextKernel(kernels.back());
}

std::string RapidJsonQuoted(const std::string& text) {
  rapidjson::StringBuffer quoted;
  rapidjson::Writer<rapidjson::StringBuffer> writer(quoted);
  writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
  return quoted.GetString();
}

TEST(JsonText, QuotingWritesTheBytesOfRapidJson) {
  const std::vector<std::string> pieces = {"a",    "plain text ", "\"",       "\\",       "\\\\\"",    "\x01",
                                           "\x1f", "\b",          "\t\n\r\f", "/",        "\x7f",      "\x80",
                                           "\xff", "\xc3\xa9",    "会议",     "\xe4\xbc", "{\"k\":1},"};
  const auto texts = TextsOf(pieces, 3000, 300);
  WithEachKernel([&] {
    for (const std::string& text : texts) {
      std::string quoted;
      srlz::AppendQuoted(text, quoted);
      ASSERT_EQ(quoted, RapidJsonQuoted(text)) << testing::PrintToString(text);
    }
    std::string large(100000, '"');
    std::string quoted = "kept";
    srlz::AppendQuoted(large, quoted);
    EXPECT_EQ(quoted, "kept" + RapidJsonQuoted(large));
  });
}

// The oracle copies strings out of the text rather than reading them in place, which takes
// another path through RapidJSON. One text in four holds something that it refuses.
TEST(JsonText, ReadingInPlaceAgreesWithRapidJsonOnEveryEscape) {
  const std::vector<std::string> pieces = {
      "a",       "plain text ", "\\\"",    "\\\\",           "\\/",      "\\b", "\\f", "\\n", "\\r", "\\t",
      "\\u0041", "\\u00e9",     "\\u0000", "\\ud83d\\ude00", "\xff\x80", "会议"};
  const std::string kRefused[] = {"\\x", "\\", "\"", "\x01", "\x1f", "\\u12", "\\ud83d"};
  std::mt19937 chance(11);
  std::vector<std::string> texts = TextsOf(pieces, 6000, 800);
  for (std::string& text : texts) {
    if (chance() % 4 == 0)
      text.insert(chance() % (text.size() + 1), kRefused[chance() % std::size(kRefused)]);
  }
  // Most escapes above end a vector pass; these keep it going over many blocks, and the last is
  // long enough for the moved text to fall far behind where it is read.
  const std::vector<std::string> simple = {"a",   "plain text ", "\\\"",          "\\\\",
                                           "\\/", "会议",        "{\\\"k\\\":1},"};
  for (const std::string& text : TextsOf(simple, 2000, 800)) texts.push_back(text);
  texts.push_back(TextsOf(simple, 1, 200000)[0]);
  // The first escapes of a text, the last beginning at the last byte of a block, so that what it
  // escapes lies in the next one.
  for (const size_t block_end : {32, 64, 128}) {
    for (const std::string escape : {"\\n", "\\\\\\t", "\\u0041"}) {
      texts.push_back(std::string(block_end - escape.rfind('\\') - 1, 'a') + escape + "b");
    }
  }
  WithEachKernel([&] {
    int refused = 0;
    for (const std::string& text : texts) {
      const std::string json = "{\"body\":\"" + text + "\",\"after\":1}";
      rapidjson::Document oracle;
      oracle.Parse(json.c_str());
      std::string in_place = json;
      const auto root = srlz::ParseObject(in_place);
      ASSERT_EQ(root.has_value(), !oracle.HasParseError()) << testing::PrintToString(json);
      if (!root) {
        ++refused;
        continue;
      }
      const auto& body = oracle["body"];
      ASSERT_EQ((*root)["body"].text, std::string_view(body.GetString(), body.GetStringLength()))
          << testing::PrintToString(json);
      ASSERT_EQ((*root)["after"].text, "1");
    }
    EXPECT_GT(refused, 500);
  });
}

}  // namespace
