#pragma once

#include "devices/device.h"
#include "session/observer.h"

namespace taurel {

/// Reports each device that comes or goes through OnModifyDevice. Lives on the worker.
class DeviceWatch {
 public:
  DeviceWatch(DeviceCatalog catalog, Observer observer);

 private:
  void Poll();
  void ReportMissing(const std::vector<Device>& devices, const std::vector<Device>& others,
                     ExecuteType change);

  const DeviceCatalog catalog_;
  const Observer observer_;
  std::vector<Device> known_;
  Timer timer_;
};

}  // namespace taurel
