#include "http/http_params.h"

#include <algorithm>

#include "base/strings.h"
#include "codec/json_helper.h"

namespace Biz {

bool HttpBodyBase::IgnoringCase::operator()(const std::string& a, const std::string& b) const {
  return base::ToLowerASCII(a) < base::ToLowerASCII(b);
}

void HttpBodyBase::AddParam(const std::string& name, const std::string& value) {
  if (!name.empty() && !value.empty() && value != "0") params_[name].push_back(value);
}

std::string HttpBodyBase::GetSerializeStr() const {
  std::vector<std::string> pairs;
  for (auto [name, values] : params_) {
    std::sort(values.begin(), values.end());
    for (const std::string& value : values) pairs.push_back(name + '=' + value);
  }
  return base::JoinStrings(pairs, "&");
}

std::string HttpBodyBase::GetJsonStr() const {
  rapidjson::Document object(rapidjson::kObjectType);
  for (const auto& [name, values] : params_) {
    if (values.size() == 1) JsonHelper::toJson(name, values.front(), &object);
  }
  return WriteJson(object);
}

}  // namespace Biz
