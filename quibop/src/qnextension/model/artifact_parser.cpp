#include "qnextension/model/artifact_parser.h"

#include "base/file_util.h"

namespace qnextension {
namespace {

constexpr char kManifest[] = "manifest.json";

std::map<std::string, std::vector<std::string>> ReadConstraints(const Json& array) {
  std::map<std::string, std::vector<std::string>> constraints;
  for (const Json& constraint : Elements(array)) {
    if (!constraint.is_object()) continue;
    std::vector<std::string> values;
    for (const Json& value : Elements(Member(constraint, "value"))) {
      if (value.is_string()) values.push_back(Text(value));
    }
    constraints.emplace(Text(Member(constraint, "key")), std::move(values));
  }
  return constraints;
}

SettingMap ReadSettingMap(const Json& object) {
  for (const char* key : {"modalPosition", "modalSize", "host", "uri", "openType"}) {
    if (!Member(object, key).is_string()) return {};
  }
  return {Text(object["modalPosition"]), Text(object["modalSize"]),
          Text(object["host"]) + Text(object["uri"]), Text(object["openType"])};
}

}  // namespace

std::unique_ptr<Artifact> ArtifactParser::Parse(const base::FilePath& directory) {
  std::string text;
  if (!base::ReadFileToString(directory.Append(kManifest), &text)) return nullptr;
  const Json manifest = ParseJson(text);
  return manifest.is_object() ? ParseArtifact(directory, manifest) : nullptr;
}

std::unique_ptr<Artifact> ArtifactParser::ParseArtifact(const base::FilePath& directory,
                                                        const Json& manifest) {
  auto artifact = std::make_unique<Artifact>();
  artifact->id_ = Text(Member(manifest, "id"));
  artifact->version_ = base::Version(Text(Member(manifest, "version")));
  artifact->foundation_version_ = base::Version(Text(Member(manifest, "foundationVersion")));
  artifact->bin_file_path_ = Text(Member(manifest, "mainEntry"));
  artifact->root_path_ = directory;
  artifact->resources_path_ = directory.Append("resources").value();
  artifact->lib_file_md5_ = Text(Member(manifest, "libFileMD5"));
  artifact->sign_md5_ = Text(Member(manifest, "signMD5"));
  for (const Json& object : Elements(Member(manifest, "extensionPoints"))) {
    if (auto point = ParseExtensionPoint(*artifact, object))
      artifact->extension_points_.push_back(std::move(point));
  }
  return artifact;
}

std::unique_ptr<ExtensionPointImpl> ArtifactParser::ParseExtensionPoint(const Artifact& artifact,
                                                                        const Json& object) {
  if (!Member(object, "id").is_string()) return nullptr;
  auto point =
      std::make_unique<ExtensionPointImpl>(artifact, Text(object["id"]), Text(Member(object, "iid")));
  for (const Json& element : Elements(Member(object, "extensions"))) {
    if (auto extension = ParseExtension(*point, element)) point->AddExtension(std::move(extension));
  }
  return point;
}

std::unique_ptr<ExtensionImpl> ArtifactParser::ParseExtension(ExtensionPointImpl& point, const Json& object) {
  if (!Member(object, "id").is_string()) return nullptr;
  auto extension = std::make_unique<ExtensionImpl>(point);
  extension->id_ = Text(object["id"]);
  extension->version_ = Text(Member(object, "version"));
  extension->clsid_ = Text(Member(object, "clsid"));
  extension->isSingleton_ = Flag(Member(object, "isSingleton"), true);
  for (const auto& [key, value] : Members(Member(object, "payloads"))) {
    if (!Text(value).empty()) extension->payloads_[key] = Text(value);
  }
  extension->constraints_ = ReadConstraints(Member(object, "constraints"));
  extension->setting_maps_ = ReadSettingMap(Member(object, "settingMap"));
  return extension;
}

}  // namespace qnextension
