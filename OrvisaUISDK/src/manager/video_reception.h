#pragma once

#include <unordered_set>

class OVConferenceService;
class OVFeedClient;

namespace client_mirel {

/// Asks the media server for the video that is on screen, and only for what has changed: each
/// request is a message and a monitoring record, and the grid is rebuilt every few seconds.
class VideoReception {
 public:
  void Receive(OVConferenceService& service, OVFeedClient* client, bool on);
  /// Null when nobody is shown large.
  void ShowLarge(OVConferenceService& service, OVFeedClient* client);
  /// The participant may have a new stream, about which the server has been told nothing.
  void StreamChanged(const OVFeedClient* client);

 private:
  std::unordered_set<const OVFeedClient*> requested_;
  const OVFeedClient* large_ = nullptr;
};

}  // namespace client_mirel
