/*
 * Allocates, maps, fills and shrinks I420 pictures held in GStreamer samples. Each picture's
 * layout comes from its caps, so the functions here go through VideoInfoOf, directly or by way of
 * Allocate and MappedPicture. Small thread-local caches keep the caps objects shared between
 * pictures, which is what lets a lookup by address succeed, and they need no lock.
 */
#include "core/picture.h"

#include <libyuv/planar_functions.h>
#include <libyuv/scale.h>

#include <algorithm>
#include <array>

#include "core/thread_fence.h"

namespace taurel {
namespace {

// Black in video-range YUV is luma 16, not 0, and chroma 128 carries no colour.
constexpr int kBlackLuma = 16;
constexpr int kNeutralChroma = 128;

/// Reading a format from caps is slow text work, while the pictures of one stream share one caps object.
/// Holding a reference keeps that object unchanged and its address from being reused. A thread may handle
/// a few formats by turns, such as a camera's and its smaller copy's.
bool VideoInfoOf(GstCaps* caps, GstVideoInfo* info) {
  struct Known {
    CapsPtr caps;
    GstVideoInfo info{};
    bool ok = false;
  };
  thread_local std::array<Known, 4> known;
  thread_local std::size_t oldest = 0;
  if (!caps) return false;
  auto found = std::find_if(known.begin(), known.end(),
                            [caps](const Known& entry) { return entry.caps.get() == caps; });
  if (found == known.end()) {
    // Entries are replaced in turn, 0, 1, 2, 3 and then 0 again, whether or not they were used
    // lately. A fifth format in rotation would make every lookup parse again.
    found = known.begin() + oldest;
    oldest = (oldest + 1) % known.size();
    // Failures are remembered as well, so caps that cannot be read are parsed only once while they
    // stay cached.
    found->ok = gst_video_info_from_caps(&found->info, caps);
    found->caps.reset(gst_caps_ref(caps));
  }
  *info = found->info;
  return found->ok;
}

SamplePtr Allocate(GstCaps* caps) {
  GstVideoInfo info;
  VideoInfoOf(caps, &info);
  const BufferPtr buffer(gst_buffer_new_allocate(nullptr, info.size, nullptr));
  // The sample takes its own references to the buffer and the caps, so the local owner can let go
  // of its one.
  return SamplePtr(gst_sample_new(buffer.get(), caps, nullptr, nullptr));
}

}  // namespace

SamplePtr NewPicture(int width, int height, int frame_rate) {
  // A source asks for the same format each time, and making caps is text work.
  struct Known {
    int width = 0;
    int height = 0;
    int frame_rate = 0;
    CapsPtr caps;
  };
  thread_local Known known;
  if (!known.caps || known.width != width || known.height != height || known.frame_rate != frame_rate) {
    GstVideoInfo info;
    gst_video_info_set_format(&info, GST_VIDEO_FORMAT_I420, width, height);
    // Fixed explicitly because GStreamer's default for YUV depends on the picture's height, and
    // the colours would then change meaning with the size.
    gst_video_colorimetry_from_string(&info.colorimetry, GST_VIDEO_COLORIMETRY_BT601);
    info.fps_n = frame_rate;
    known = {width, height, frame_rate, CapsPtr(gst_video_info_to_caps(&info))};
  }
  return Allocate(known.caps.get());
}

SamplePtr BlackPictureLike(GstSample* model) {
  SamplePtr picture = Allocate(gst_sample_get_caps(model));
  const MappedPicture planes(picture.get(), GST_MAP_WRITE);
  planes.Fill(0, planes.width(), planes.height(), kBlackLuma);
  return picture;
}

MappedPicture::MappedPicture(GstSample* picture, GstMapFlags access) {
  const ThreadFence fence;
  GstVideoInfo info;
  // The order matters: the format is tested only once info has been read, and nothing is mapped
  // unless it is I420. Missing caps therefore end in ok() being false.
  mapped_ = VideoInfoOf(gst_sample_get_caps(picture), &info) &&
            GST_VIDEO_INFO_FORMAT(&info) == GST_VIDEO_FORMAT_I420 &&
            gst_video_frame_map(&frame_, &info, gst_sample_get_buffer(picture), access);
}

MappedPicture::~MappedPicture() {
  const ThreadFence fence;
  if (mapped_) gst_video_frame_unmap(&frame_);
}

void MappedPicture::Fill(int top, int width, int height, int luma) const {
  // Chroma has half the rows, so libyuv halves `top` for it; with an odd `top` the first chroma
  // row also colours the luma row above.
  libyuv::I420Rect(plane(0), stride(0), plane(1), stride(1), plane(2), stride(2), 0, top, width, height, luma,
                   kNeutralChroma, kNeutralChroma);
}

PictureSize SizeOf(GstCaps* caps) {
  PictureSize size;
  if (caps && !gst_caps_is_empty(caps)) {
    // Only the first structure is read. A missing size, or one given as a range, leaves the 0 in
    // place.
    gst_structure_get(gst_caps_get_structure(caps, 0), "width", G_TYPE_INT, &size.width, "height", G_TYPE_INT,
                      &size.height, nullptr);
  }
  return size;
}

SamplePtr ShrinkTowards(GstSample* picture, PictureSize limit) {
  const MappedPicture in(picture, GST_MAP_READ);
  // The larger quotient wins because the picture must fit both ways. For 1920x1080 and a limit of
  // 960x270 these are 2 and 4, so 4 gives 480x270. For 1280x720 and 500x500 they are 2 and 1, and
  // the 640x360 result still needs a final scaling. Both sides of `limit` must be nonzero.
  const int divisor = std::max(in.width() / limit.width, in.height() / limit.height);
  // The last test keeps both result sides at 2 pixels or more: a 100x3 picture with divisor 10 is
  // refused, since 3 is below 20.
  if (!in.ok() || divisor < 2 || std::min(in.width(), in.height()) < 2 * divisor) return nullptr;

  struct Known {
    CapsPtr from;
    int divisor = 0;
    CapsPtr caps;
  };
  thread_local Known known;
  GstCaps* const from = gst_sample_get_caps(picture);
  if (known.from.get() != from || known.divisor != divisor) {
    // Copying keeps the frame rate and colorimetry, and yields caps with a single owner, which
    // GStreamer requires before they may be changed.
    CapsPtr caps(gst_caps_copy(from));
    gst_caps_set_simple(caps.get(), "width", G_TYPE_INT, in.width() / divisor, "height", G_TYPE_INT,
                        in.height() / divisor, nullptr);
    // The reference to the source caps keeps their address from being reused, so comparing
    // pointers above is enough.
    known = {CapsPtr(gst_caps_ref(from)), divisor, std::move(caps)};
  }
  SamplePtr shrunk = Allocate(known.caps.get());
  const MappedPicture out(shrunk.get(), GST_MAP_WRITE);
  libyuv::I420Scale(in.plane(0), in.stride(0), in.plane(1), in.stride(1), in.plane(2), in.stride(2),
                    in.width(), in.height(), out.plane(0), out.stride(0), out.plane(1), out.stride(1),
                    out.plane(2), out.stride(2), out.width(), out.height(), libyuv::kFilterBox);
  return shrunk;
}

}  // namespace taurel
