#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sstream>

#include "device_facts.h"
#include "palvex/utilities.h"
#include "support/data_folder.h"
#include "support/private_file.h"
#include "support/sdk_log.h"

namespace {

std::string DeriveNumber() {
  DeviceInfo info;
  DeviceUtil::getOsInfo(&info);
  DeviceUtil::getCpuInfo(&info);
  DeviceUtil::getMemoryInfo(&info);
  DeviceUtil::getNetworkInfo(&info);

  const std::string facts = IdentityFacts(info);
  SdkLog(facts);
  if (!facts.empty()) return DigestText(WrapFacts(facts));
  std::puts("failed to generate deviceInfo");
  return {};
}

// The number is read back unchecked, so nobody else may write it, nor point the name at a file of theirs.
FILE* OpenCache(bool* planted) {
  base::ScopedFd file = OpenPrivateFile(InDataFolder("palvex.data"), O_RDWR | O_APPEND, planted);
  FILE* const stream = file.is_valid() ? ::fdopen(file.get(), "ab+") : nullptr;
  if (stream) file.release();
  return stream;
}

}  // namespace

void LogInPlugin(const std::string& /*line*/) {}

bool get_mac_address_by_system(std::string& out) {
  const std::string line = ReadShellOutput("lshw -c network | grep serial | head -n 1").value_or("");
  ParseMacAddress(std::istringstream(line), "serial:", out);
  return !out.empty();
}

void DeviceUtil::getNetworkInfo(DeviceInfo* info) {
  std::string address;
  if (get_mac_address_by_system(address)) info->netMac = address;
  std::printf("Local Mac: %s\n", address.c_str());
}

void DeviceUtil::getDeviceInfo(DeviceInfo* /*info*/) {}

bool DeviceUtil::judgePwd(std::string password) {
  const bool accepted = SudoAccepts(password);
  SdkLog(accepted ? "user input pwd success" : "user input pwd failed");
  return accepted;
}

std::string PXUtils::generateQUVID() {
  // A number derived before the folder is known could differ from the one that the folder keeps.
  if (!HasDataFolder()) return {};
  bool planted = false;
  const std::unique_ptr<FILE, int (*)(FILE*)> cache(OpenCache(&planted), std::fclose);
  if (!cache) {
    const int error = errno;
    std::printf("create .data file failed\nopen fail errno = %d reason = %s \n", error, std::strerror(error));
    if (planted) SdkLog("palvex.data is a link or no file of this user; the device number is not cached");
    return DeriveNumber();
  }

  // Held until the file closes, so that two first runs cannot both append.
  TEMP_FAILURE_RETRY(::flock(::fileno(cache.get()), LOCK_EX));
  std::string number = readDataFromFile(cache.get());
  if (!number.empty()) {
    std::puts("read cache QUVID seccessful");
    return number;
  }
  number = DeriveNumber();
  if (!number.empty())
    writeDataToFile(cache.get(), reinterpret_cast<const unsigned char*>(number.data()), number.size());
  return number;
}
