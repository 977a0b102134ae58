#include "devices/device.h"

#include "base/file_util.h"
#include "base/strings.h"

namespace taurel {

DeviceInfo Device::Info() const {
  DeviceInfo info;
  name.copy(info.name, sizeof info.name - 1);
  id.copy(info.id, sizeof info.id - 1);
  info.form_factor = form_factor;
  return info;
}

std::optional<std::vector<Device>> DeviceCatalog::List() const {
  if (!setting_) return ListHardwareDevices();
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
