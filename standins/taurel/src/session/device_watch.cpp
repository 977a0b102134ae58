/*
 * Polls the device catalog on a timer, compares the list with the previous one in both directions
 * and queues one callback for each difference.
 */
#include "session/device_watch.h"

#include <algorithm>

namespace taurel {
namespace {

constexpr Milliseconds kPollPeriod{500};

}  // namespace

DeviceWatch::DeviceWatch(DeviceCatalog catalog, Observer observer)
    : catalog_(std::move(catalog)),
      observer_(std::move(observer)),
      known_(catalog_.List().value_or(std::vector<Device>())) {
  // Started once `known_` holds the first list, so that devices already present then are not
  // reported as added.
  timer_.Start(kPollPeriod, [this] { Poll(); });
}

void DeviceWatch::Poll() {
  auto present = catalog_.List();
  // A failed listing keeps the old list; taking it as empty would report every device as removed.
  if (!present) return;
  ReportMissing(known_, *present, kDeviceRemoved);
  ReportMissing(*present, known_, kDeviceAdded);
  known_ = std::move(*present);
}

void DeviceWatch::ReportMissing(const std::vector<Device>& devices, const std::vector<Device>& others,
                                ExecuteType change) {
  for (const Device& device : devices) {
    const auto same = [&device](const Device& other) {
      return other.type == device.type && other.id == device.id;
    };
    // Type and id alone identify a device, so a change in its other details goes unreported.
    // Screens are left out altogether.
    if (device.type == kDeviceScreen || std::any_of(others.begin(), others.end(), same)) continue;
    observer_.Notify([event = std::tuple(device.Info(), device.type, change)](auto& callback, void*) {
      auto [info, type, what] = event;
      callback.OnModifyDevice(&info, &type, &what);
    });
  }
}

}  // namespace taurel
