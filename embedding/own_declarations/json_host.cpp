#include <cstring>
#include <iostream>
#include <map>
#include <new>
#include <string>

struct cJSON;
using PX_cJSON = cJSON;

// The documented members, in their order: only their size reaches the library.
namespace PXVeltrane {
class JsonObject {
 public:
  JsonObject();
  explicit JsonObject(const std::string& text);
  virtual ~JsonObject();
  bool Add(const std::string& key, int value);
  bool Add(const std::string& key, const std::string& value);
  JsonObject& operator[](const std::string& key);
  bool Get(const std::string& key, int& out) const;
  std::string ToString() const;

 private:
  PX_cJSON* own_tree_;
  PX_cJSON* external_item_;
  PX_cJSON* key_cursor_;
  std::string last_error_;
  std::map<unsigned int, JsonObject*> views_by_index_;
  std::map<std::string, JsonObject*> views_by_key_;
};
}  // namespace PXVeltrane

namespace {

constexpr unsigned char kGuard = 0xA5;
constexpr std::size_t kGuardSize = 64;

// Builds the object in a buffer of the size this host allots, and says whether the library kept to it.
template <typename Use>
bool StaysInItsPlace(Use use) {
  alignas(PXVeltrane::JsonObject) unsigned char place[sizeof(PXVeltrane::JsonObject) + kGuardSize];
  std::memset(place, kGuard, sizeof place);
  use(*new (place) PXVeltrane::JsonObject("{}"));
  for (std::size_t i = sizeof(PXVeltrane::JsonObject); i < sizeof place; ++i) {
    if (place[i] != kGuard) return false;
  }
  return true;
}

}  // namespace

int main() {
  std::string text;
  int number = 0;
  const bool kept = StaysInItsPlace([&](PXVeltrane::JsonObject& object) {
    object.Add("name", std::string("host"));
    object.Add("count", 7);
    object["count"].ToString();
    object.Get("count", number);
    text = object.ToString();
    object.~JsonObject();
  });
  PXVeltrane::JsonObject empty;
  std::cout << (kept ? "kept " : "overran ") << number << ' ' << text << ' ' << empty.ToString().size()
            << '\n';
  return kept ? 0 : 1;
}
