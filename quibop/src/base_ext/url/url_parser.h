#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace base_ext {

struct query_kv_t {
  std::string key;
  std::string val;
};

/// Takes one pair into the container `obj` and returns that container's size.
using __kv_callback = int (*)(void* obj, std::string key, std::string value);
int __kv_callback_map(void* obj, std::string key, std::string value);
int __kv_callback_ordered_map(void* obj, std::string key, std::string value);
int __kv_callback_vec(void* obj, std::string key, std::string value);

/// A forgiving scanner, not a validator: a malformed URL leaves its later parts empty. It knows neither user
/// information nor IPv6 literals, and a "#" starts the fragment only after a "?".
class UrlParser {
 public:
  virtual ~UrlParser() = default;

  /// Never null; the caller owns the result.
  static UrlParser* parseUrl(std::string urlstr);
  static void destroy(UrlParser** parser);
  void parse();

  /// Empty when any escape is malformed.
  static std::string urlDecode(std::string str, bool bencode_space_as_plus);
  static std::string urlEncode(std::string s, bool bencode_space_as_plus);
  /// Throws the int 200 unless given two hexadecimal digits.
  static char toChar(const char* hex);
  static void toHex(char* desthex, char c);

  /// Appends the segments and returns the vector's size.
  static int parsePath(std::vector<std::string>* folders, std::string pathstr);

  /// The number of pairs, or all bits set for a blank text. The last "=" of a pair ends its key; nothing is
  /// decoded. `strict` drops a pair when its key or its value is empty.
  static size_t parseKeyValue(std::string rawstr, __kv_callback kvcb, void* obj, bool strict);
  static size_t parseKeyValueMap(std::unordered_map<std::string, std::string>* kvmap, std::string rawstr,
                                 bool strict);
  static size_t parseKeyValueMap(std::map<std::string, std::string>* kvmap, std::string rawstr, bool strict);
  static size_t parseKeyValueList(std::vector<query_kv_t>* kvvec, std::string rawstr, bool strict);

  /// None of these three encodes.
  static std::string kvMap2Url(const UrlParser* parser,
                               const std::unordered_map<std::string, std::string>& kvmap);
  static std::string packKeyValueMap(const std::map<std::string, std::string>& kvmap);
  static std::string combinUrlQuery(const std::string& query_left, const std::string& query_right);

  std::string raw_url;
  std::string scheme;
  std::string hostName;
  std::string port;
  std::string path;
  std::string query;
  std::string fragment;
};

}  // namespace base_ext
