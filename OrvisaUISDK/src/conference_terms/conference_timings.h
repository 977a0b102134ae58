#pragma once

#include <chrono>

/// The lengths of a meeting's timers.
struct OVConferenceTimings {
  std::chrono::milliseconds join{45000};
  std::chrono::milliseconds clicked_feed{20000};
  std::chrono::milliseconds statistics{1000};
  std::chrono::milliseconds heartbeat{30000};
  std::chrono::milliseconds reconnect{2000};
  std::chrono::milliseconds channel_check{5000};  ///< From a failed reconnection until it is reported.
  std::chrono::milliseconds resend_check{1000};
  std::chrono::milliseconds resend_after{5000};
};
