#pragma once

#include <functional>
#include <unordered_set>

#include "manager/meeting_rules/grid_rule.h"

class OVFeedClient;

namespace client_mirel {

class MemberRoster;

/// Asks the media server for the video that is on screen, and only for what has changed: each
/// request is a message and a monitoring record, and the grid is rebuilt every few seconds. GUI thread only.
class VideoReception {
 public:
  struct Effects {
    /// The participant's stream has arrived; before that there is nothing to ask for.
    std::function<bool(const OVFeedClient* client)> has_stream;
    std::function<void(OVFeedClient* client, bool on)> stream_video;
    std::function<void(OVFeedClient* client)> enable_hd;
  };

  VideoReception(const MemberRoster& roster, Effects effects);

  void Receive(OVFeedClient* client, bool on);
  /// Receives the video of the online members on `page` and of `sharer`, and nobody else's. The
  /// large tile comes in high definition, unless it is the screen share `share`.
  void ReceivePage(const GridRule::Page& page, const OVFeedClient* sharer, const OVFeedClient* share);
  /// The participant may have a new stream, about which the server has been told nothing.
  void StreamChanged(const OVFeedClient* client);
  void Clear();

 private:
  /// Null when nobody is shown large.
  void ShowLarge(OVFeedClient* client);

  const MemberRoster& roster_;
  Effects effects_;
  std::unordered_set<const OVFeedClient*> requested_;
  const OVFeedClient* large_ = nullptr;
};

}  // namespace client_mirel
