#include "devices/device.h"

#include <algorithm>

#include "base/file_util.h"
#include "base/strings.h"

namespace taurel {
namespace {

constexpr std::string_view kHardwareFirst = "hardware;";

/// The machine's devices, and the stand-ins of each kind that it lacks.
std::optional<std::vector<Device>> HardwareOr(const std::string& stand_ins) {
  const auto synthetic = ParseSyntheticDevices(stand_ins);
  if (!synthetic) return std::nullopt;
  const std::vector<Device> hardware = ListHardwareDevices();
  std::vector<Device> devices = hardware;
  for (const Device& stand_in : *synthetic) {
    const auto same_kind = [&](const Device& device) { return device.type == stand_in.type; };
    if (std::none_of(hardware.begin(), hardware.end(), same_kind)) devices.push_back(stand_in);
  }
  return devices;
}

}  // namespace

DeviceInfo Device::Info() const {
  DeviceInfo info;
  name.copy(info.name, sizeof info.name - 1);
  id.copy(info.id, sizeof info.id - 1);
  info.form_factor = form_factor;
  return info;
}

std::optional<std::vector<Device>> DeviceCatalog::List() const {
  if (!setting_) return ListHardwareDevices();
  if (base::StartsWith(*setting_, kHardwareFirst)) return HardwareOr(setting_->substr(kHardwareFirst.size()));
  if (!base::StartsWith(*setting_, "@")) return ParseSyntheticDevices(*setting_);
  std::string text;
  if (!base::ReadFileToString(base::FilePath(setting_->substr(1)), &text)) return std::nullopt;
  return ParseSyntheticDevices(text);
}

std::optional<Device> DeviceCatalog::Find(DeviceType type, const std::string& id) const {
  std::optional<Device> first;
  for (const Device& device : List().value_or(std::vector<Device>())) {
    if (device.type != type) continue;
    if (id.empty() ? device.is_default : device.id == id) return device;
    if (id.empty() && !first) first = device;
  }
  return first;
}

}  // namespace taurel
