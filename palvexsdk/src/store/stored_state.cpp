#include "store/stored_state.h"

#include "palvex/json_object.h"

namespace {

using PXVeltrane::JsonObject;

// In the file's order.
template <typename Record, typename Visit>
void ForEachField(Record& record, Visit visit) {
  visit("version", record.version);
  visit("serverIp", record.serverIp);
  visit("port", record.port);
  visit("udid", record.udid);
  visit("tenantId", record.tenantId);
  visit("accountId", record.accountId);
  visit("maxcmdnum", record.maxcmdnum);
  visit("userName", record.userName);
  visit("commonName", record.commonName);
  visit("phoneNo", record.phoneNo);
}

template <typename Key>
JsonObject Policy(const std::string& checksum, const Key& key) {
  JsonObject policy;
  policy.Add("checksum", checksum);
  policy.Add("key", key);
  return policy;
}

}  // namespace

std::optional<StoredState> StoredState::FromJson(const std::string& text) {
  JsonObject root(text);
  StoredState state;
  if (!root["activate"].Get("udid", state.activate.udid)) return std::nullopt;
  ForEachField(state.activate, [&](const char* name, auto& field) { root["activate"].Get(name, field); });

  if (JsonObject& sensitive = root["sensitive"]; !sensitive.IsEmpty()) {
    state.sensitive = {sensitive("checksum"), {}};
    sensitive["key"].ForEachElement([&](JsonObject& word) { state.sensitive->key.push_back(word.AsText()); });
  }
  if (JsonObject& watermark = root["watermark"]; !watermark.IsEmpty()) {
    state.watermark = {watermark("checksum"), watermark("key")};
  }
  return state;
}

std::string StoredState::ToJson() const {
  JsonObject root;
  root.AddEmptySubObject("activate");
  ForEachField(activate, [&](const char* name, const auto& field) { root["activate"].Add(name, field); });
  if (sensitive) {
    JsonObject words("[]");
    for (const std::string& word : sensitive->key) words.Add(word);
    root.Add("sensitive", Policy(sensitive->checksum, words));
  }
  if (watermark) root.Add("watermark", Policy(watermark->checksum, watermark->key));
  return root.ToString();
}
