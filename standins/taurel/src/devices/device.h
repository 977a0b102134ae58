#pragma once

#include <gst/gst.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "taurel/types.h"

namespace taurel {

/// Only a synthetic screen is listed, and never to the application.
inline constexpr auto kDeviceScreen = static_cast<DeviceType>(4);
inline constexpr std::size_t kMaxDeviceIdBytes = 127;

struct VideoFormat {
  int width = 0;
  int height = 0;
  int frame_rate = 0;
};

struct Device {
  DeviceType type = kDeviceCamera;
  std::string id;
  std::string name;
  std::int32_t form_factor = kFormFactorUnknown;
  bool is_default = false;
  /// Null for a synthetic device, which the members below describe.
  std::shared_ptr<GstDevice> hardware;

  std::string file;
  std::uint32_t color = 0x3a7bd5;
  /// The colour alone, without the portrait or slide and without the bar.
  bool plain = false;
  VideoFormat format;  ///< A zero leaves the choice to the track.
  int tone_hz = 440;

  DeviceInfo Info() const;
};

/// Reads the TAUREL_DEVICES syntax; nothing when any entry is malformed.
std::optional<std::vector<Device>> ParseSyntheticDevices(const std::string& text);

/// The machine's cameras, speakers and microphones, which are watched from the first call on.
std::vector<Device> ListHardwareDevices();

/// The devices that one factory sees. Thread-safe; every call gives the present state.
class DeviceCatalog {
 public:
  /// `setting` is the value of TAUREL_DEVICES; without it the hardware is used.
  explicit DeviceCatalog(std::optional<std::string> setting) : setting_(std::move(setting)) {}

  /// Nothing when the setting is malformed or its file cannot be read.
  std::optional<std::vector<Device>> List() const;
  /// The default device, else the first, for an empty id.
  std::optional<Device> Find(DeviceType type, const std::string& id) const;

 private:
  const std::optional<std::string> setting_;
};

}  // namespace taurel
