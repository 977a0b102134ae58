#pragma once

#include <QImage>
#include <QSize>
#include <memory>

/// Pictures whose pixels come back when the last copy of a picture is gone, so that a layer that makes a
/// picture for each frame neither allocates nor frees its pixels each time. Any thread may take pictures
/// and let them go; the pool may be destroyed before them.
class PicturePool {
 public:
  PicturePool();
  ~PicturePool();
  PicturePool(const PicturePool&) = delete;
  PicturePool& operator=(const PicturePool&) = delete;

  /// A picture of `size` in a 32-bit `format`, with pixels of its own whose values are undefined.
  QImage Take(QSize size, QImage::Format format);

 private:
  struct Shelf;
  struct Lease;

  static void Return(void* lease);

  const std::shared_ptr<Shelf> shelf_;
};
