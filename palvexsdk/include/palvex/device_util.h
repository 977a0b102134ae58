#pragma once

#include <string>

#include "palvex/module_scope.h"

#pragma GCC visibility push(default)
PALVEX_BEGIN_SCOPE

/// What cannot be found stays empty. Memory is in kilobytes.
struct DeviceInfo {
  std::string userName;
  std::string dMaker;
  std::string dProductName;
  std::string dSerialNum;
  std::string dUUID;
  std::string kernelVersion;
  std::string uosVersion;
  std::string cpuModel;
  std::string cpuCores;
  std::string memTotal;
  std::string memFree;
  std::string diskSize;
  std::string diskAvailable;
  std::string diskModel;
  std::string diskIdentifier;
  std::string netIP;
  std::string netMac;
};

/// The collectors print what they read to standard output.
class DeviceUtil {
 public:
  static void getOsInfo(DeviceInfo* info);
  static void getCpuInfo(DeviceInfo* info);
  static void getMemoryInfo(DeviceInfo* info);
  /// The SDK asks `lshw` for netMac; the plug-in asks `hostname` and `ip` for userName, netIP and netMac.
  static void getNetworkInfo(DeviceInfo* info);
  /// The plug-in fills dUUID; the SDK nothing.
  static void getDeviceInfo(DeviceInfo* info);
  /// Fills nothing.
  static void getHardDiskInfo(DeviceInfo* info);
  /// Whether `sudo` accepts the password.
  static bool judgePwd(std::string password);
};

namespace PXUtils {
/// The SM3 digest of processor model, memory size and hardware address; empty when none is known. The SDK
/// keeps it in its data folder, and so gives it only after `EmmSdk::init`.
std::string generateQUVID();
}  // namespace PXUtils

/// Both reduce a "/proc" line, with its line end, to its value; the first also drops the unit.
void getSizeFromLine(std::string* line);
void getDataFromLine(std::string* line);
/// Appends the address after `marker` in the file, without blanks and colons.
void parse_mac_address(const char* path, const char* marker, std::string& out);
bool get_mac_address_by_system(std::string& out);
void getProcessInfo();
std::string ltos(long value);

#ifdef PALVEX_PLUGIN
/// A shell command's standard output. Throws std::runtime_error when no shell can be started.
std::string exec(const char* command);
/// The hardware address of the first interface that is no loopback, as 12 digits; empty without one.
std::string GetDeviceUUID();
#endif

PALVEX_END_SCOPE
#pragma GCC visibility pop
