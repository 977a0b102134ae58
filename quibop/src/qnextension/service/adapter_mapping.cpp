#include "qnextension/service/adapter_mapping.h"

#include <deque>
#include <set>

#include "base/file_util.h"
#include "base/random.h"
#include "base/strings.h"
#include "qnextension/log/log_service.h"
#include "qnextension/model/artifact_parser.h"

namespace qnextension {
namespace {

// A dotted ID is a path through nested objects.
const Json& FindEntry(const Json& mapping, const std::string& point_id) {
  if (point_id.empty()) return Member(mapping, point_id);
  const Json* entry = &mapping;
  for (const std::string& step : base::SplitString(point_id, ".")) entry = &Member(*entry, step);
  return *entry;
}

ExtensionPointImpl* FindAdapterPoint(const std::list<ExtensionPointImpl*>& points, const std::string& id) {
  for (ExtensionPointImpl* point : points) {
    if (!id.empty() && point->GetID() == id && point->GetOwnerArtifact().id_ == "extbridge") return point;
  }
  return nullptr;
}

std::unique_ptr<Extension> BuildAdapter(Extension& wrapped, const Json& entry, ExtensionPointImpl& point) {
  Json payloads = Json::object();
  if (!wrapped.GetBinPath().empty()) payloads["extensionId"] = wrapped.GetID();
  for (const auto& [name, value] : wrapped.GetPayloads()) {
    if (name.find('.') == std::string::npos) payloads[name] = value;
  }
  auto adapter =
      ArtifactParser::ParseExtension(point, {{"id", "{" + base::GenerateGUID() + "}"},
                                             {"version", Text(Member(entry, "version"))},
                                             {"clsid", Text(Member(entry, "clsid"))},
                                             {"isSingleton", Flag(Member(entry, "isSingleton"), false)},
                                             {"payloads", payloads}});
  adapter->SetResourcePath(wrapped.GetResourcesPath());
  return adapter;
}

}  // namespace

bool GetExtBridgeMappingFilePath(base::FilePath& path) {
  const base::FilePath directory = base::GetExecutableDirectory();
  if (directory.empty()) {
    return Fail(
        "extension service impl - get extbridge mapping file path failed, becuase of extbridge_mapping.json "
        "is not exist");
  }
  path = directory.Append("extbridge_mapping.json");
  return true;
}

Json ReadAdapterMapping() {
  base::FilePath path;
  std::string text;
  return GetExtBridgeMappingFilePath(path) && base::ReadFileToString(path, &text) ? ParseJson(text) : Json();
}

std::vector<std::unique_ptr<Extension>> BuildAdapters(const Json& mapping,
                                                      const std::list<Extension*>& extensions,
                                                      const std::list<ExtensionPointImpl*>& points) {
  struct Chain {
    Extension* end;
    std::set<ExtensionPointImpl*> passed;
  };
  std::deque<Chain> chains;
  for (Extension* extension : extensions) chains.push_back({extension, {}});

  std::vector<std::unique_ptr<Extension>> adapters;
  for (; !chains.empty(); chains.pop_front()) {
    Chain& chain = chains.front();
    const Json& entry = FindEntry(mapping, chain.end->GetExtensionPointID());
    ExtensionPointImpl* const point = FindAdapterPoint(points, Text(Member(entry, "extensionPointId")));
    if (!point || !chain.passed.insert(point).second) continue;
    adapters.push_back(BuildAdapter(*chain.end, entry, *point));
    chains.push_back({adapters.back().get(), std::move(chain.passed)});
  }
  return adapters;
}

}  // namespace qnextension
