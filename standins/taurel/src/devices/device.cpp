/*
 * Works out which devices a factory sees from its setting: none means the hardware, "@path" reads
 * the setting from a file, and other text names synthetic devices or a mix of both. List resolves
 * this afresh on each call, so an edited file takes effect at the next one, and Find picks from
 * that list.
 */
#include "devices/device.h"

#include <algorithm>

#include "base/file_util.h"
#include "base/strings.h"

namespace taurel {
namespace {

constexpr std::string_view kHardwareSound = "hardware";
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

/// The machine's microphones and speakers beside a synthetic camera, even where the machine has one, so
/// that sound can be tested with pictures that a test recognises.
std::vector<Device> HardwareSound() {
  std::vector<Device> devices = ListHardwareDevices();
  devices.erase(std::remove_if(devices.begin(), devices.end(),
                               [](const Device& device) { return device.type == kDeviceCamera; }),
                devices.end());
  devices.push_back(ParseSyntheticDevices("camera")->front());
  return devices;
}

std::optional<std::vector<Device>> Resolve(std::string_view text) {
  // Trimmed because text from a file often ends in a newline. The prefix test below is not, so
  // leading blanks there lead to the synthetic parser.
  if (base::TrimWhitespace(text) == kHardwareSound) return HardwareSound();
  if (base::StartsWith(text, kHardwareFirst))
    return HardwareOr(std::string(text.substr(kHardwareFirst.size())));
  return ParseSyntheticDevices(std::string(text));
}

}  // namespace

DeviceInfo Device::Info() const {
  DeviceInfo info;
  // Longer text is cut to leave the last byte free. copy() writes no terminator, so this relies on
  // DeviceInfo starting out zeroed.
  name.copy(info.name, sizeof info.name - 1);
  id.copy(info.id, sizeof info.id - 1);
  info.form_factor = form_factor;
  return info;
}

std::optional<std::vector<Device>> DeviceCatalog::List() const {
  if (!setting_) return ListHardwareDevices();
  if (!base::StartsWith(*setting_, "@")) return Resolve(*setting_);
  std::string text;
  // The file's text goes straight to Resolve, so an "@" inside it does not lead to another file.
  if (!base::ReadFileToString(base::FilePath(setting_->substr(1)), &text)) return std::nullopt;
  return Resolve(text);
}

std::optional<Device> DeviceCatalog::Find(DeviceType type, const std::string& id) const {
  std::optional<Device> first;
  // A setting that cannot be read counts as an empty list, so nothing is found.
  for (const Device& device : List().value_or(std::vector<Device>())) {
    if (device.type != type) continue;
    // `first` is only filled for an empty id; an unknown id therefore gives nothing rather than
    // some other device.
    if (id.empty() ? device.is_default : device.id == id) return device;
    if (id.empty() && !first) first = device;
  }
  return first;
}

}  // namespace taurel
