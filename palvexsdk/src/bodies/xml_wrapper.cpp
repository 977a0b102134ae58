#include "bodies/xml_wrapper.h"

#include <tinyxml.h>

#include <optional>
#include <vector>

#include "bodies/xml_nesting.h"
#include "palvex/device_util.h"

namespace {

// TinyXML parses by recursion; the server's answers nest three deep.
constexpr int kDeepestNesting = 256;

// The server tells an empty text from none: the latter is written in the short form.
constexpr std::nullopt_t kNoText = std::nullopt;

struct Group {
  const char* name;
  std::vector<std::pair<const char*, std::optional<std::string>>> elements;
};

TiXmlElement* AddElement(TiXmlNode& parent, const char* name) {
  return parent.LinkEndChild(new TiXmlElement(name))->ToElement();
}

std::string PrintRequest(const std::vector<Group>& groups) {
  TiXmlDocument document;
  document.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
  TiXmlElement* const request = AddElement(document, "Request");
  request->SetAttribute("Version", "1.0");
  for (const Group& group : groups) {
    TiXmlElement* const parent = AddElement(*request, group.name);
    for (const auto& [name, text] : group.elements) {
      TiXmlElement* const element = AddElement(*parent, name);
      if (text) element->LinkEndChild(new TiXmlText(text->c_str()));
    }
  }
  TiXmlPrinter printer;
  printer.SetStreamPrinting();
  document.Accept(&printer);
  return printer.CStr();
}

DeviceInfo SystemFacts() {
  DeviceInfo device;
  DeviceUtil::getOsInfo(&device);
  DeviceUtil::getCpuInfo(&device);
  DeviceUtil::getMemoryInfo(&device);
  return device;
}

}  // namespace

std::string xmlWrapper::activeContent() const {
  DeviceInfo device = SystemFacts();
  DeviceUtil::getNetworkInfo(&device);
  return PrintRequest({
      {"OperID",
       {{"ClientUID", infos_.deviceId},
        {"FlowNum", "0"},
        {"ClientVersion", infos_.clientVersion},
        {"TenantID", infos_.tenantId},
        {"ClientBuildNum", infos_.clientBuildNum},
        {"Idfa", infos_.deviceId}}},
      {"ClientIDInfo",
       {{"URLScheme", kNoText},
        {"IdToken", infos_.idToken},
        {"AuthType", "3"},
        {"PkgName", infos_.packageName}}},
      {"MobileIDInfo",
       {{"ClientOSType", "5"},
        {"ClientOS", "UOS"},
        {"OSVersion", device.uosVersion},
        {"UDID", infos_.deviceId},
        {"SN", kNoText},
        {"Name", device.userName},
        {"Model", device.cpuModel},
        {"ModelType", "50"},
        {"WifiMac", device.netMac}}},
  });
}

std::string xmlWrapper::uploadDeviceInfoContent() const {
  const DeviceInfo device = SystemFacts();
  return PrintRequest({
      {"OperID",
       {{"ClientUID", infos_.clientUid},
        {"FlowNum", kNoText},
        {"ClientVersion", infos_.clientVersion},
        {"TenantID", infos_.tenantId},
        {"ClientBuildNum", infos_.clientBuildNum},
        {"Timezone", "-1"}}},
      {"DeviceUpdate",
       {{"Maker", device.dMaker},
        {"CpuInfo", device.cpuCores},
        {"RamTotal", device.memTotal},
        {"RomTotal", device.diskSize}}},
  });
}

std::string xmlWrapper::uploadPullResponseContent(const std::string& cmd, const std::string& flownum,
                                                  int result) const {
  return PrintRequest({
      {"OperID", {{"ClientUID", infos_.clientUid}}},
      {"Push", {{"cmd", cmd}, {"flownum", flownum}, {"Result", std::to_string(result)}}},
  });
}

void xmlWrapper::parse(const std::string& answer, std::map<std::string, std::string>& values) {
  if (!XmlNestsWithin(answer, kDeepestNesting)) return;
  TiXmlDocument document;
  // TinyXML steps over a whole UTF-8 sequence even where the text ends inside it.
  document.Parse((answer + std::string(4, '\0')).c_str());
  if (document.Error() || !document.RootElement()) return;

  const auto take = [&](const TiXmlElement& element) {
    values[element.Value()] = element.GetText() ? element.GetText() : "";
  };
  for (auto* child = document.RootElement()->FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    const std::string name = child->Value();
    if (name == "UserName" || name == "CommonName") take(*child);
    if (name != "OperID" && name != "ClientIDInfo" && name != "PushInfo") continue;
    for (auto* member = child->FirstChildElement(); member; member = member->NextSiblingElement())
      take(*member);
  }
}
