#include "base_view/common/control/picture_pool.h"

#include <mutex>
#include <vector>

namespace {

constexpr int kBytesPerPixel = 4;
// A picture on its way, the one being shown and the next: more are only held by a slow painter.
constexpr std::size_t kKeptBuffers = 4;

}  // namespace

struct PicturePool::Shelf {
  std::mutex mutex;
  std::size_t bytes = 0;  // Of each kept buffer.
  std::vector<std::unique_ptr<uchar[]>> buffers;
};

struct PicturePool::Lease {
  std::shared_ptr<Shelf> shelf;
  std::unique_ptr<uchar[]> pixels;
  std::size_t bytes;
};

PicturePool::PicturePool() : shelf_(std::make_shared<Shelf>()) {}

PicturePool::~PicturePool() = default;

QImage PicturePool::Take(QSize size, QImage::Format format) {
  if (size.isEmpty()) return {};
  const std::size_t bytes = std::size_t{kBytesPerPixel} * size.width() * size.height();
  auto lease = std::make_unique<Lease>(Lease{shelf_, nullptr, bytes});
  {
    const std::lock_guard lock(shelf_->mutex);
    if (shelf_->bytes == bytes && !shelf_->buffers.empty()) {
      lease->pixels = std::move(shelf_->buffers.back());
      shelf_->buffers.pop_back();
    }
  }
  if (!lease->pixels) lease->pixels.reset(new uchar[bytes]);
  uchar* const pixels = lease->pixels.get();
  QImage picture(pixels, size.width(), size.height(), kBytesPerPixel * size.width(), format,
                 &PicturePool::Return, lease.get());
  if (picture.isNull()) return {};
  lease.release();
  return picture;
}

void PicturePool::Return(void* raw) {
  const std::unique_ptr<Lease> lease(static_cast<Lease*>(raw));
  Shelf& shelf = *lease->shelf;
  const std::lock_guard lock(shelf.mutex);
  // The newest size is the one that will be asked for again.
  if (shelf.bytes != lease->bytes) {
    shelf.buffers.clear();
    shelf.bytes = lease->bytes;
  }
  if (shelf.buffers.size() < kKeptBuffers) shelf.buffers.push_back(std::move(lease->pixels));
}
