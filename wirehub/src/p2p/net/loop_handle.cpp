#include "p2p/net/loop_handle.h"

#include <utility>

namespace ipc_p2p::net {

void LoopHandle::Attach(void* handle) {
  handle_ = static_cast<uv_handle_t*>(handle);
  handle_->data = this;
  loop_->handles_.emplace(this, shared_from_this());
}

void LoopHandle::Detach() {
  if (!handle_) return;
  uv_close(std::exchange(handle_, nullptr), [](uv_handle_t* handle) {
    const auto self = OwnerOf<LoopHandle>(handle).shared_from_this();
    self->loop_->handles_.erase(self.get());
  });
}

}  // namespace ipc_p2p::net
