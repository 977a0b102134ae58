/*
 * Ties an object's life to its libuv handle: Attach() files a shared pointer in the loop, and
 * Detach() closes the handle, whose close callback removes that pointer.
 */
#include "p2p/net/loop_handle.h"

#include <utility>

namespace ipc_p2p::net {

void LoopHandle::Attach(void* handle) {
  handle_ = static_cast<uv_handle_t*>(handle);
  handle_->data = this;
  loop_->handles_.emplace(this, shared_from_this());
}

void LoopHandle::EnterSocket(const DescriptorLedger::Hold& hold) const {
  uv_os_fd_t descriptor = -1;
  if (handle_ && handle_->type == UV_TCP && uv_fileno(handle_, &descriptor) == 0) hold.Enter(descriptor);
}

void LoopHandle::Detach() {
  if (!handle_) return;
  const DescriptorLedger::Hold hold;
  // libuv closes a socket before uv_close() returns.
  if (uv_os_fd_t descriptor = -1; handle_->type == UV_TCP && uv_fileno(handle_, &descriptor) == 0) {
    hold.Leave(descriptor);
  }
  uv_close(std::exchange(handle_, nullptr), [](uv_handle_t* handle) {
    // Without this reference, erasing the entry could destroy the object while its own loop_ is in
    // use.
    const auto self = OwnerOf<LoopHandle>(handle).shared_from_this();
    self->loop_->handles_.erase(self.get());
  });
}

}  // namespace ipc_p2p::net
