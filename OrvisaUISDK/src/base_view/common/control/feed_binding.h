#pragma once

#include <memory>

class OVFeedClient;

namespace OVRTCMediaSdk {
class OVRTCRenderView;
}

/// Ties a view to a feed client and comes undone when the client is destroyed. GUI thread only.
class FeedBinding {
 public:
  explicit FeedBinding(OVRTCMediaSdk::OVRTCRenderView* view) : view_(view) {}

  OVFeedClient* client() const { return lifetime_.expired() ? nullptr : client_; }

  /// Stops the frames of the client bound before and starts those of `client`, which may be null.
  void Play(OVFeedClient* client, bool flag);
  /// Like Play(), but asks for no frames.
  void Hold(OVFeedClient* client);

  /// Only one's own camera is mirrored, and only while the preference is on.
  bool WantsMirror() const;

 private:
  OVRTCMediaSdk::OVRTCRenderView* const view_;
  OVFeedClient* client_ = nullptr;
  std::weak_ptr<const void> lifetime_;
};
