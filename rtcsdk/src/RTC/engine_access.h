#pragma once

#include <functional>
#include <utility>

#include "rtcsdk/guarded_slot.h"
#include "rtcsdk/media_provider.h"

namespace OVRTCMediaSdk {

using Factory = taurel::PeerConnectionFactoryInterface;
using Peer = taurel::PeerConnectionInterface;

inline constexpr int kEngineFailure = -1;

inline OVRTCMediaProvider& Provider() { return *OVRTCMediaProvider::getInstance(); }

/// What the library's own code reaches of the provider beyond its public operations.
class EngineAccess {
 public:
  static const GuardedSlot<Peer*>& CurrentPeer(const OVRTCMediaProvider& provider);
};

/// The provider's peer connection, which another thread may delete at any time: call it through this.
inline const GuardedSlot<Peer*>& CurrentPeer() { return EngineAccess::CurrentPeer(Provider()); }

/// Calls an operation of the engine object in `slot`, if there is one.
template <typename Object, typename Operation, typename... Args>
void Tell(const GuardedSlot<Object*>& slot, Operation operation, Args&&... args) {
  slot.Use([&](Object* object) { std::invoke(operation, object, std::forward<Args>(args)...); });
}

/// The same for an operation with a result, which is `fallback` without an object.
template <typename Result, typename Object, typename Operation, typename... Args>
Result Ask(const GuardedSlot<Object*>& slot, Result fallback, Operation operation, Args&&... args) {
  return slot.Ask(
      fallback, [&](Object* object) { return std::invoke(operation, object, std::forward<Args>(args)...); });
}

}  // namespace OVRTCMediaSdk
