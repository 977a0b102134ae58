#include <algorithm>

#include "qnextension/log/log_service.h"
#include "qnextension/service/code_texts.h"
#include "qnextension/service/extension_service_impl.h"

namespace qnextension {
namespace {

std::string ValueOrEmpty(const std::map<std::string, std::string>& values, const std::string& key) {
  const auto found = values.find(key);
  return found == values.end() ? std::string() : found->second;
}

}  // namespace

bool QNExtensionServiceImpl::GetExtensionInfoByID(const std::string& extension_id, Extension** extension) {
  const std::lock_guard lock(lock_);
  const auto found = std::find_if(_extensions.rbegin(), _extensions.rend(),
                                  [&](Extension* candidate) { return candidate->GetID() == extension_id; });
  if (found == _extensions.rend() || !extension) {
    return Fail(
        "extension service impl - get extension info by extension id:%s, extension info is not founded",
        extension_id);
  }
  *extension = *found;
  return Succeed("extension service impl - get extension info by extension id:%s, extension info is founded",
                 extension_id);
}

bool QNExtensionServiceImpl::GetExtensionInfosByExntensionPointID(const std::string& point_id,
                                                                  std::vector<Extension*>& extensions) {
  const std::lock_guard lock(lock_);
  const size_t size_before = extensions.size();
  std::copy_if(_extensions.begin(), _extensions.end(), std::back_inserter(extensions),
               [&](Extension* candidate) { return candidate->GetExtensionPointID() == point_id; });
  if (extensions.size() == size_before) {
    return Fail(
        "extension service impl - get extension infos by extension point id:%s, extension infos is not "
        "founded",
        point_id);
  }
  return Succeed(
      "extension service impl - get extension infos by extension point id:%s, extension infos is founded, "
      "count(%d)",
      point_id, extensions.size());
}

bool QNExtensionServiceImpl::GetConfigurationsByID(ModuleCode code,
                                                   std::map<std::string, std::string>* configurations) {
  const std::lock_guard lock(lock_);
  const auto found = _configurations.find(ModuleText(code));
  if (found == _configurations.end() || !configurations) {
    return Fail(
        "extension service impl - get configurations by module code:%s, configurations is not founded",
        ModuleText(code));
  }
  *configurations = found->second;
  return Succeed(
      "extension service impl - get configurations by module code:%s, configurations is founded, count(%d)",
      ModuleText(code), configurations->size());
}

bool QNExtensionServiceImpl::IsModuleEnabled(ModuleCode code, bool& is_enabled) {
  const std::lock_guard lock(lock_);
  is_enabled = _configurations.count(ModuleText(code)) != 0;
  if (code == kModuleCodeInvalid) {
    return Fail(
        "extension service impl - query module is enabled failed, becuase of module code:%s module is "
        "invalid",
        ModuleText(code));
  }
  return Succeed("extension service impl - query module is enabled success, module code:%s module is %s",
                 ModuleText(code), is_enabled);
}

bool QNExtensionServiceImpl::IsFeatueEnabled(FeatureCode code, bool& is_enabled) {
  const std::lock_guard lock(lock_);
  for (const auto& [module, values] : _configurations) {
    const auto found = values.find(FeatureKey(code));
    if (found == values.end()) continue;
    is_enabled = found->second == "true";
    return Succeed("extension service impl - query feature is enabled success, feature code:%s feature is %s",
                   FeatureKey(code), is_enabled);
  }
  return Fail(
      "extension service impl - query feature is enabled failed, feature code:%s feature is not founded",
      FeatureKey(code));
}

std::string QNExtensionServiceImpl::GetH5ExtensionBundleId(const std::string& host) {
  const std::lock_guard lock(lock_);
  return ValueOrEmpty(_h5_extension_host_bundleId_mapping, host);
}

std::string QNExtensionServiceImpl::GetH5ExtensionAccessKey(const std::string& bundle_id) {
  const std::lock_guard lock(lock_);
  return ValueOrEmpty(_h5_extension_bundleId_accessKey_mapping, bundle_id);
}

}  // namespace qnextension
