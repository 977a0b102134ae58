#include "base/file_util.h"
#include "qnextension/log/log_service.h"
#include "qnextension/model/artifact_parser.h"
#include "qnextension/service/adapter_mapping.h"
#include "qnextension/service/config_file.h"
#include "qnextension/service/extension_service_impl.h"

namespace qnextension {
namespace {

constexpr char kExtensions[] = "extensions";
constexpr size_t kKeySize = 32;

bool GetExtensionsDir(base::FilePath& path) {
  const base::FilePath directory = base::GetExecutableDirectory();
  if (directory.empty()) return Fail("extension service impl - extensions dir is empty");
  path = directory.Append(kExtensions);
  return Succeed("extension service impl - get extensions dir success");
}

}  // namespace

QNExtensionService* QNExtensionService::GetInstance() {
  static auto* const instance = new QNExtensionServiceImpl;
  return instance;
}

void QNExtensionServiceImpl::SetFoundationVersion(const std::string& version) {
  const std::lock_guard lock(lock_);
  foundation_version_ = base::Version(version);
  Log("extension service impl - set foundation version is %s", version);
}

bool QNExtensionServiceImpl::SetSecKey(const std::string& sec_key) {
  if (sec_key.size() != kKeySize) {
    return Fail(
        "extension service impl - set sec key failed, becuase of the length of key is not equal to 32");
  }
  const std::lock_guard lock(lock_);
  sec_key_ = sec_key;
  return true;
}

bool QNExtensionServiceImpl::LoadAllExtensionInfos() {
  const std::lock_guard lock(lock_);
  base::FilePath directory;
  if (!GetExtensionsDir(directory)) {
    return Fail(
        "extension service impl - load all extension infos failed, because of get extensions dir failed");
  }
  if (!FindExtensions(directory)) {
    return Fail(
        "extension service impl - load all extension infos failed, because of find extensions failed");
  }
  return Succeed("extension service impl - load all extension infos success");
}

bool QNExtensionServiceImpl::UnloadAllExtensionInfos() {
  const std::lock_guard lock(lock_);
  _extensions.clear();
  _extension_points.clear();
  _adapters.clear();
  _artifacts.clear();
  return Succeed("extension service impl - unload all extension infos success");
}

bool QNExtensionServiceImpl::FindExtensions(const base::FilePath& directory) {
  const std::optional<Json> config = ReadConfigFile(directory, sec_key_);
  if (!config) return false;

  RecordModules(Member(*config, "modules"));
  RecordH5Pairs(Member(*config, "H5ExtensionAuthInfo"));
  for (const Json& name : Elements(Member(*config, "artifacts"))) {
    if (Text(name).empty()) continue;
    if (auto artifact = ArtifactParser::Parse(directory.Append(Text(name))))
      _artifacts.push_back(std::move(artifact));
  }
  PublishAdmittedArtifacts();
  for (auto& adapter : BuildAdapters(ReadAdapterMapping(), _extensions, _extension_points)) {
    _extensions.push_back(adapter.get());
    _adapters.push_back(std::move(adapter));
  }
  return true;
}

void QNExtensionServiceImpl::RecordModules(const Json& modules) {
  for (const Json& module : Elements(modules)) {
    const std::string id = Text(Member(module, "id"));
    if (id.empty()) continue;
    auto& values = _configurations[id];
    values.clear();
    for (const Json& entry : Elements(Member(module, "configurations"))) {
      if (!Member(entry, "key").is_string() || !Member(entry, "value").is_string()) continue;
      const std::string value = Text(entry["value"]);
      values[Text(entry["key"])] = value.empty() ? Text(Member(entry, "defaultValue")) : value;
    }
  }
}

void QNExtensionServiceImpl::RecordH5Pairs(const Json& hosts) {
  for (const auto& [host, entry] : Members(hosts)) {
    const std::string bundle_id = Text(Member(entry, "bundleId"));
    const std::string access_key = Text(Member(entry, "accessKey"));
    if (bundle_id.empty() || access_key.empty()) continue;
    _h5_extension_host_bundleId_mapping[host] = bundle_id;
    _h5_extension_bundleId_accessKey_mapping[bundle_id] = access_key;
  }
}

void QNExtensionServiceImpl::PublishAdmittedArtifacts() {
  for (const auto& artifact : _artifacts) {
    if (artifact->foundation_version_.CompareTo(foundation_version_) > 0) continue;
    for (const auto& point : artifact->extension_points_) {
      _extension_points.push_back(point.get());
      point->GetExtensions(_extensions);
    }
  }
}

}  // namespace qnextension
