#include "qnextension/component/qn_extension.h"

namespace qnextension {
namespace {

template <typename Value>
bool LookUp(const std::map<std::string, Value>& values, const std::string& key, Value& value) {
  const auto found = values.find(key);
  if (found == values.end()) return false;
  value = found->second;
  return true;
}

template <typename Value>
bool StoreUnlessEmpty(const Value& value, Value& stored) {
  if (value.empty()) return false;
  stored = value;
  return true;
}

}  // namespace

bool QNExtension::ValueForKey(const std::string& key, std::string& value) {
  return LookUp(payloads_, key, value);
}

bool QNExtension::SetPayloads(std::map<std::string, std::string>& payloads) {
  return StoreUnlessEmpty(payloads, payloads_);
}

bool QNExtension::ConstraintForKey(const std::string& key, std::vector<std::string>& constraint) {
  return LookUp(constraints_, key, constraint);
}

bool QNExtension::SetConstraints(std::map<std::string, std::vector<std::string>>& constraints) {
  return StoreUnlessEmpty(constraints, constraints_);
}

HRESULT QNExtension::Initialization() { return S_OK; }

std::string QNExtension::GetResourcesPath() { return resources_path_; }

bool QNExtension::SetResourcesPath(const std::string& resources_path) {
  return StoreUnlessEmpty(resources_path, resources_path_);
}

std::string QNExtension::Payload(const std::string& key) {
  std::string value;
  ValueForKey(key, value);
  return value;
}

}  // namespace qnextension
