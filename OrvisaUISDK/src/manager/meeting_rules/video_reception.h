#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

#include "manager/meeting_rules/grid_rule.h"

class OVFeedClient;

namespace client_mirel {

class MemberRoster;

/// Asks the media server for the video that is on screen, and only for what has changed: each
/// request is a message and a monitoring record, and the grid is rebuilt every few seconds. GUI thread only.
class VideoReception {
 public:
  struct Effects {
    /// The participant's stream, null until it has arrived: before that there is nothing to ask for.
    std::function<std::shared_ptr<const void>(const OVFeedClient* client)> stream_of;
    std::function<void(OVFeedClient* client, bool on)> stream_video;
    std::function<void(OVFeedClient* client)> enable_hd;
  };

  VideoReception(const MemberRoster& roster, Effects effects);

  void Receive(OVFeedClient* client, bool on);
  /// Receives the video of the online members on `page` and of `sharer`, and nobody else's. The
  /// large tile comes in high definition, unless it is the screen share `share`.
  void ReceivePage(const GridRule::Page& page, const OVFeedClient* sharer, const OVFeedClient* share);
  void Clear();

 private:
  /// Null when nobody is shown large.
  void ShowLarge(OVFeedClient* client);

  const MemberRoster& roster_;
  Effects effects_;
  // The stream that each request was for: the server has been told nothing about a newer one. Held
  // weakly, so that a new stream is never taken for the one before it.
  std::unordered_map<const OVFeedClient*, std::weak_ptr<const void>> requested_;
  const OVFeedClient* large_ = nullptr;
  std::weak_ptr<const void> large_stream_;
};

}  // namespace client_mirel
