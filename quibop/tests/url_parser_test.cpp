#include "base_ext/url/url_parser.h"

#include <gmock/gmock.h>

#include "base/strings.h"

namespace {

using base_ext::UrlParser;

TEST(UrlParser, FillsThePartsUpToTheFirstMalformedOne) {
  const std::pair<const char*, const char*> cases[] = {
      {" xy://h.test:1/p/q?x=1&y=2#top", "xy|h.test|1|/p/q|x=1&y=2|top"},
      {"xy://h?x=1", "xy|h|||x=1|"},
      {"xy://h:/p#f", "xy|h||/p#f||"},
      {"/a/b?x", "|a||/b|x|"},
      {"//h/p", "|||/h/p||"},
      {"abc", "|||||"},
      {"a:b/c", "a|||||"},
      {"xy://[::1]:80/x", "xy|[|:1]:80|/x||"},
  };
  for (const auto& [text, expected] : cases) {
    UrlParser* url = UrlParser::parseUrl(text);
    EXPECT_EQ(
        base::JoinStrings({url->scheme, url->hostName, url->port, url->path, url->query, url->fragment}, "|"),
        expected);
    UrlParser::destroy(&url);
  }
}

TEST(UrlParser, SplitsAndJoinsQueriesAndPaths) {
  std::vector<base_ext::query_kv_t> list;
  EXPECT_EQ(UrlParser::parseKeyValueList(&list, "a=1&b=&=3&c&&d=4", false), 5u);
  EXPECT_EQ(UrlParser::parseKeyValueList(&list, "   ", false), SIZE_MAX);
  std::map<std::string, std::string> pairs;
  EXPECT_EQ(UrlParser::parseKeyValueMap(&pairs, "z=1&z=2&b=&c&x=k=v", true), 3u);
  EXPECT_EQ(UrlParser::combinUrlQuery(UrlParser::packKeyValueMap(pairs), "n=1"), "k=v&z=2&n=1");

  std::vector<std::string> folders;
  UrlParser::parsePath(&folders, "/a//b/");
  EXPECT_THAT(folders, testing::ElementsAre("a", "", "b"));
  const std::unique_ptr<UrlParser> url(UrlParser::parseUrl("xy://h:1/p?old#f"));
  EXPECT_EQ(UrlParser::kvMap2Url(url.get(), {{"a", "b"}}), "xy://h:1/p?a=b#f");

  EXPECT_EQ(UrlParser::urlEncode("a b~\xe9", true), "a+b%7E%E9");
  EXPECT_EQ(UrlParser::urlDecode("%4a+%4A", false), "J+J");
}

}  // namespace
