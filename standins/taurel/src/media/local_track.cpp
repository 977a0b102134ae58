#include "media/local_track.h"

namespace taurel {
namespace {

// Black need not be encoded at the full rate.
constexpr unsigned kMutedRateDivisor = 4;

}  // namespace

LocalTrack::LocalTrack(Kind kind, std::string id, PixelFormat format)
    : kind_(kind), id_(std::move(id)), views_(std::make_shared<Views>(format)) {}

LocalTrack::~LocalTrack() { views_->Close(); }

bool LocalTrack::OpenVideo(const Opener& open, std::function<void()> on_failure) {
  source_ = open({[this](GstSample* picture) { HandlePicture(picture); }, std::move(on_failure)});
  return source_ != nullptr;
}

void LocalTrack::HandlePicture(GstSample* picture) {
  captured_.Add();
  captured_size_ = SizeOf(gst_sample_get_caps(picture));
  SamplePtr black;
  if (!muted_) {
    muted_picture_count_ = 0;
  } else if (muted_picture_count_++ % kMutedRateDivisor == 0) {
    black = BlackPictureLike(picture);
    picture = black.get();
  } else {
    return;
  }
  views_->Offer(picture);
  pictures_.Publish(picture);
}

}  // namespace taurel
