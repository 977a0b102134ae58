#include "media/views.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "media/shared_frame.h"

namespace taurel {

bool Views::Add(FrameCallback callback, void* user) {
  std::lock_guard lock(mutex_);
  if (closed_ || !callback) return false;
  Retire(user);
  const auto& view = views_.emplace_back(std::make_shared<View>());
  view->user = user;
  view->callback = std::move(callback);
  // Nobody joins the thread: a callback may be what destroys the track.
  if (!std::exchange(delivering_, true)) std::thread(&Views::Deliver, shared_from_this()).detach();
  return true;
}

bool Views::Remove(std::optional<void*> user) {
  std::unique_lock lock(mutex_);
  const ViewList retired = Retire(user);
  const bool open = !closed_;
  lock.unlock();
  for (const auto& view : retired) view->gate.CloseAndWait();
  return open;
}

void Views::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  Retire(std::nullopt);
}

bool Views::finished() const {
  std::lock_guard lock(mutex_);
  return closed_ && !delivering_;
}

void Views::Offer(GstSample* picture) {
  {
    std::lock_guard lock(mutex_);
    if (!Watched()) return;
    // A sample of its own, because an appsink reuses the one that it hands out.
    newest_.reset(gst_sample_copy(picture));
  }
  changed_.notify_one();
}

Views::ViewList Views::Retire(std::optional<void*> user) {
  views_.erase(
      std::remove_if(views_.begin(), views_.end(), [](const auto& view) { return view->gate.finished(); }),
      views_.end());
  ViewList retired;
  for (const auto& view : views_) {
    if (user && view->user != *user) continue;
    view->removed = true;
    view->gate.Close();
    retired.push_back(view);
  }
  changed_.notify_one();
  return retired;
}

bool Views::Watched() const {
  return std::any_of(views_.begin(), views_.end(), [](const auto& view) { return !view->removed; });
}

void Views::Deliver() {
  for (;;) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return newest_ || !Watched(); });
    const SamplePtr picture = std::move(newest_);
    delivering_ = Watched();
    if (!delivering_) return;
    const ViewList views = views_;
    lock.unlock();

    const auto frame = SharedFrame::From(picture.get(), format_);
    if (!frame) continue;
    delivered_.Add();
    for (const auto& view : views) {
      view->gate.Run([&] { view->callback(std::make_unique<SharedFrame>(*frame), view->user); });
    }
  }
}

}  // namespace taurel
