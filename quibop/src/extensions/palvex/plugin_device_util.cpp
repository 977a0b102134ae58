#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <stdexcept>

#include "base/logging.h"
#include "base/scoped_fd.h"
#include "base/strings.h"
#include "device_facts.h"
#include "palvex/utilities.h"

namespace client_mirel {
namespace {

constexpr std::pair<const char*, std::string DeviceInfo::*> kLoggedFacts[] = {
    {"userName", &DeviceInfo::userName},
    {"dProductName", &DeviceInfo::dProductName},
    {"dSerialNum", &DeviceInfo::dSerialNum},
    {"dUUID", &DeviceInfo::dUUID},
    {"kernelVersion", &DeviceInfo::kernelVersion},
    {"uosVersion", &DeviceInfo::uosVersion},
    {"cpuModel", &DeviceInfo::cpuModel},
    {"cpuCores", &DeviceInfo::cpuCores},
    {"memTotal", &DeviceInfo::memTotal},
    {"memFree", &DeviceInfo::memFree},
    {"diskSize", &DeviceInfo::diskSize},
    {"diskAvailable", &DeviceInfo::diskAvailable},
    {"diskModel", &DeviceInfo::diskModel},
    {"diskIdentifier", &DeviceInfo::diskIdentifier},
    {"netIP", &DeviceInfo::netIP},
    {"netMac", &DeviceInfo::netMac},
};

std::string Describe(const DeviceInfo& info) {
  std::string text;
  for (const auto& [label, field] : kLoggedFacts) text += base::StringPrintf(" %s: ", label) + info.*field;
  return text;
}

}  // namespace

void _NDBGINFO(const std::string& /*text*/, int /*mode*/) {}

void LogInPlugin(const std::string& line) { BASE_LOG(INFO) << line; }

std::string exec(const char* command) {
  std::optional<std::string> output = ReadShellOutput(command);
  if (!output) throw std::runtime_error("popen() failed!");
  return std::move(*output);
}

void DeviceUtil::getNetworkInfo(DeviceInfo* info) {
  info->userName = exec(R"(hostname | tr -d '\n')");
  info->netIP = exec(
      R"(ip -4 addr | grep -oE 'inet[^6][^/]*' | awk '{print $2}' | grep -v '127\.0' | head -n 1 | tr -d '\n')");
  info->netMac = exec(
      R"(ip -4 link show up | grep 'link/ether' | awk '{print $2}' | tr -d ':' | head -n 1 | tr -d '\n')");
}

void DeviceUtil::getDeviceInfo(DeviceInfo* info) { info->dUUID = GetDeviceUUID(); }

bool DeviceUtil::judgePwd(std::string password) { return SudoAccepts(password); }

bool get_mac_address_by_system(std::string& out) {
  const std::string output = exec("ifconfig | grep ether | head -n 1 | awk '{print $2}'");
  out = base::ReplaceAll(output.substr(0, output.find('\n')), ":", "");
  return !out.empty();
}

std::string GetDeviceUUID() {
  constexpr size_t kAddressSize = 6;
  const base::ScopedFd probe(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  ifreq interfaces[25] = {};
  ifconf list{};
  list.ifc_len = sizeof interfaces;
  list.ifc_req = interfaces;
  if (::ioctl(probe.get(), SIOCGIFCONF, &list) != 0) return {};

  for (size_t i = 0; i < list.ifc_len / sizeof(ifreq); ++i) {
    ifreq& interface = interfaces[i];
    if (::ioctl(probe.get(), SIOCGIFFLAGS, &interface) != 0) {
      BASE_LOG(ERROR) << "GetDeviceMacAddress Failed";
    } else if (!(interface.ifr_flags & IFF_LOOPBACK) &&
               ::ioctl(probe.get(), SIOCGIFHWADDR, &interface) == 0) {
      return base::ToUpperASCII(base::HexEncode({interface.ifr_hwaddr.sa_data, kAddressSize}));
    }
  }
  return {};
}

std::string PXUtils::generateQUVID() {
  DeviceInfo info;
  DeviceUtil::getOsInfo(&info);
  DeviceUtil::getCpuInfo(&info);
  DeviceUtil::getMemoryInfo(&info);
  DeviceUtil::getNetworkInfo(&info);
  BASE_LOG(INFO) << "DeviceInfo:" << Describe(info);

  const std::string facts = IdentityFacts(info);
  BASE_LOG(INFO) << "deviceNumber:" << facts;
  std::string number;
  if (facts.empty()) {
    Report("failed to generate deviceInfo");
  } else {
    BASE_LOG(INFO) << "SM3_HASH:" << WrapFacts(facts);
    number = DigestText(WrapFacts(facts));
  }
  BASE_LOG(INFO) << "retString " << number;
  return number;
}

}  // namespace client_mirel
