#pragma once

class OVConferenceSignalChannelCallback {
 public:
  virtual ~OVConferenceSignalChannelCallback() = default;
  /// True when the websocket has opened; false, once in an outage, when it has stayed down.
  virtual void GetConferenceSignalChannelOpenState(bool open) = 0;
};
