#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "core/picture.h"
#include "core/rate_meter.h"
#include "core/tap.h"
#include "devices/video_source.h"
#include "media/views.h"

namespace taurel {

/// A microphone, camera or screen track. A video track captures for as long as it lives and gives its
/// pictures, black ones while it is muted, to its views and to its tap. Thread-safe once opened.
class LocalTrack {
 public:
  enum class Kind { kMicrophone, kCamera, kScreen };
  using Opener = std::function<std::unique_ptr<VideoSource>(const VideoSource::Handlers&)>;

  LocalTrack(Kind kind, std::string id, PixelFormat format);
  ~LocalTrack();

  bool OpenVideo(const Opener& open, std::function<void()> on_failure);

  Kind kind() const { return kind_; }
  const std::string& id() const { return id_; }
  bool muted() const { return muted_; }
  void set_muted(bool muted) { muted_ = muted; }

  const std::shared_ptr<Views>& views() const { return views_; }
  Tap<GstSample*>& pictures() { return pictures_; }
  PictureSize captured_size() const { return captured_size_; }
  std::int64_t captured_per_second() { return captured_.PerSecond(); }

 private:
  void HandlePicture(GstSample* picture);

  const Kind kind_;
  const std::string id_;
  const std::shared_ptr<Views> views_;
  std::atomic<bool> muted_{false};
  Tap<GstSample*> pictures_;
  RateMeter captured_;
  std::atomic<PictureSize> captured_size_{PictureSize()};
  unsigned muted_picture_count_ = 0;  // Capture thread only.
  std::unique_ptr<VideoSource> source_;
};

}  // namespace taurel
