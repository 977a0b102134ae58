#include "base_ext/url/url_parser.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "base/strings.h"

namespace base_ext {
namespace {

constexpr int kBadDigit = 200;

class Scanner {
 public:
  explicit Scanner(std::string_view text) : rest_(text) {}

  bool AtEnd() const { return rest_.empty(); }
  bool Sees(char c) const { return !rest_.empty() && rest_.front() == c; }

  bool Take(char c) {
    if (!Sees(c)) return false;
    rest_.remove_prefix(1);
    return true;
  }

  void SkipBlanks() {
    while (Take(' ')) continue;
  }

  std::string TakeUntil(std::string_view stops) {
    const std::string_view taken = rest_.substr(0, rest_.find_first_of(stops));
    rest_.remove_prefix(taken.size());
    return std::string(taken);
  }

 private:
  std::string_view rest_;
};

bool IsCopiedByEncoding(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '*' || c == '.';
}

template <typename Map>
int StorePair(void* obj, std::string key, std::string value) {
  Map& pairs = *static_cast<Map*>(obj);
  pairs[std::move(key)] = std::move(value);
  return static_cast<int>(pairs.size());
}

template <typename Map>
std::string PackPairs(const Map& pairs) {
  std::vector<std::string> pieces;
  for (const auto& [key, value] : pairs) pieces.push_back(key + '=' + value);
  return base::JoinStrings(pieces, "&");
}

std::string Prefixed(char mark, const std::string& part) { return part.empty() ? part : mark + part; }

}  // namespace

int __kv_callback_map(void* obj, std::string key, std::string value) {
  return StorePair<std::unordered_map<std::string, std::string>>(obj, std::move(key), std::move(value));
}

int __kv_callback_ordered_map(void* obj, std::string key, std::string value) {
  return StorePair<std::map<std::string, std::string>>(obj, std::move(key), std::move(value));
}

int __kv_callback_vec(void* obj, std::string key, std::string value) {
  auto& pairs = *static_cast<std::vector<query_kv_t>*>(obj);
  pairs.push_back({std::move(key), std::move(value)});
  return static_cast<int>(pairs.size());
}

UrlParser* UrlParser::parseUrl(std::string urlstr) {
  auto* parser = new UrlParser;
  parser->raw_url = std::move(urlstr);
  parser->parse();
  return parser;
}

void UrlParser::destroy(UrlParser** parser) { delete std::exchange(*parser, nullptr); }

void UrlParser::parse() {
  Scanner url(raw_url);
  url.SkipBlanks();
  if (!url.Sees('/')) {
    std::string before_colon = url.TakeUntil(":");
    if (!url.Take(':')) return;
    scheme = std::move(before_colon);
    if (!url.Take('/')) return;
  }
  // Without a scheme one slash is enough, so the first segment of a bare path counts as the host.
  if (!url.Take('/')) return;
  hostName = url.TakeUntil(":/?");
  if (url.Take(':')) port = url.TakeUntil("/?");
  path = url.TakeUntil("?");
  if (url.Take('?')) query = url.TakeUntil("#");
  if (url.Take('#')) fragment = url.TakeUntil("");
}

std::string UrlParser::urlDecode(std::string str, bool bencode_space_as_plus) try {
  std::string decoded;
  for (size_t i = 0; i < str.size(); ++i) {
    if (str[i] == '%') {
      if (str.size() - i < 3) return {};
      decoded += toChar(&str[i + 1]);
      i += 2;
    } else {
      decoded += str[i] == '+' && bencode_space_as_plus ? ' ' : str[i];
    }
  }
  return decoded;
} catch (int) {
  return {};
}

std::string UrlParser::urlEncode(std::string s, bool bencode_space_as_plus) {
  std::string encoded;
  for (const char c : s) {
    if (IsCopiedByEncoding(c)) {
      encoded += c;
    } else if (c == ' ') {
      encoded += bencode_space_as_plus ? '+' : ' ';
    } else {
      char escape[] = "%00";
      toHex(escape + 1, c);
      encoded += escape;
    }
  }
  return encoded;
}

char UrlParser::toChar(const char* hex) {
  std::string byte;
  if (hex[0] == '\0' || !base::HexDecode({hex, 2}, &byte)) throw kBadDigit;
  return byte.front();
}

void UrlParser::toHex(char* desthex, char c) {
  base::ToUpperASCII(base::HexEncode({&c, 1})).copy(desthex, 2);
}

int UrlParser::parsePath(std::vector<std::string>* folders, std::string pathstr) {
  for (Scanner scanner(pathstr); scanner.Take('/') && !scanner.AtEnd();)
    folders->push_back(scanner.TakeUntil("/"));
  return static_cast<int>(folders->size());
}

size_t UrlParser::parseKeyValue(std::string rawstr, __kv_callback kvcb, void* obj, bool strict) {
  Scanner scanner(rawstr);
  scanner.SkipBlanks();
  if (scanner.AtEnd()) return static_cast<size_t>(-1);

  size_t count = 0;
  do {
    std::string key;
    std::string value = scanner.TakeUntil("=&");
    while (scanner.Take('=')) key = std::exchange(value, scanner.TakeUntil("=&"));
    if (strict ? key.empty() || value.empty() : key.empty() && value.empty()) continue;
    kvcb(obj, std::move(key), std::move(value));
    ++count;
  } while (scanner.Take('&'));
  return count;
}

size_t UrlParser::parseKeyValueMap(std::unordered_map<std::string, std::string>* kvmap, std::string rawstr,
                                   bool strict) {
  return parseKeyValue(std::move(rawstr), __kv_callback_map, kvmap, strict);
}

size_t UrlParser::parseKeyValueMap(std::map<std::string, std::string>* kvmap, std::string rawstr,
                                   bool strict) {
  return parseKeyValue(std::move(rawstr), __kv_callback_ordered_map, kvmap, strict);
}

size_t UrlParser::parseKeyValueList(std::vector<query_kv_t>* kvvec, std::string rawstr, bool strict) {
  return parseKeyValue(std::move(rawstr), __kv_callback_vec, kvvec, strict);
}

std::string UrlParser::kvMap2Url(const UrlParser* parser,
                                 const std::unordered_map<std::string, std::string>& kvmap) {
  return parser->scheme + "://" + parser->hostName + Prefixed(':', parser->port) + parser->path +
         Prefixed('?', PackPairs(kvmap)) + Prefixed('#', parser->fragment);
}

std::string UrlParser::packKeyValueMap(const std::map<std::string, std::string>& kvmap) {
  return PackPairs(kvmap);
}

std::string UrlParser::combinUrlQuery(const std::string& query_left, const std::string& query_right) {
  return query_left.empty() ? query_right : query_left + Prefixed('&', query_right);
}

}  // namespace base_ext
