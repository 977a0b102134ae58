#pragma once

#include <memory>

#include "core/call_gate.h"
#include "core/event_loop.h"
#include "taurel/media_callback.h"

namespace taurel {

/// Queues calls to a connection's RTCMediaCallback on the callback thread, in the order in which they
/// are made. Copies share one gate; any thread may use them.
class Observer {
 public:
  Observer(RTCMediaCallback* callback, void* context) : callback_(callback), context_(context) {}

  /// `call` takes the RTCMediaCallback and the context pointer.
  template <typename Call>
  void Notify(Call call) const {
    if (callback_) Post([call, callback = callback_, context = context_] { call(*callback, context); });
  }

  void Post(Task task) const {
    EventLoop::Callbacks().Post([gate = gate_, task = std::move(task)] { gate->Run(task); });
  }

  void CloseAndWait() const { gate_->CloseAndWait(); }

 private:
  RTCMediaCallback* callback_;
  void* context_;
  std::shared_ptr<CallGate> gate_ = std::make_shared<CallGate>();
};

}  // namespace taurel
