#pragma once

#include <map>
#include <mutex>
#include <string>

#include "p2p/base/fork_lock.h"
#include "wirehub/no_destructor.h"
#include "wirehub/service_host.h"
#include "wirehub/service_invoker.h"

namespace wirehub {

/// Files the hosts, or the invokers, of the process by name. For any thread.
template <class Object, class Interface, class Observer>
class Registry {
 protected:
  /// The object of that name, built from the other arguments if there is none. Null when the
  /// system could not give a new one its loop.
  wirehub_refptr<Interface> GetOrCreate(const std::string& name, const std::string& self_id,
                                        const std::string& peer_id, int biz_type, int port,
                                        const wirehub_refptr<Observer>& observer) {
    const std::lock_guard lock(mutex_);
    if (const auto entry = objects_.find(name); entry != objects_.end()) {
      if (!entry->second->IsInherited()) return entry->second.get();
      // A child of fork() gets an object of its own under the name.
      KeepForever(entry->second);
    }

    const wirehub_refptr object(new Object(name, self_id, peer_id, biz_type, port, observer));
    if (!object->HasLoop()) {
      object->Destroy();
      return nullptr;
    }
    objects_[name] = object;
    return object.get();
  }

  /// `object` is only compared, so it may be anything.
  void Destroy(const Interface* object) {
    const std::lock_guard lock(mutex_);
    for (auto entry = objects_.begin(); entry != objects_.end(); ++entry) {
      if (entry->second.get() != object) continue;
      const auto node = objects_.extract(entry);
      node.mapped()->Destroy();
      if (node.mapped()->IsInherited()) KeepForever(node.mapped());
      return;
    }
  }

  void DestroyAll() {
    const std::lock_guard lock(mutex_);
    for (const auto& entry : std::exchange(objects_, {})) {
      entry.second->Destroy();
      if (entry.second->IsInherited()) KeepForever(entry.second);
    }
  }

  /// Held while the process forks; see fork_lock.h.
  void LockForFork() { ipc_p2p::base::LockForFork(mutex_); }
  void UnlockAfterFork(bool in_child) { ipc_p2p::base::UnlockAfterFork(mutex_, in_child); }

 private:
  // An object inherited across fork() is never destroyed in the child: its members are as the
  // parent's threads left them, which may be half-way through a change.
  static void KeepForever(const wirehub_refptr<Object>& object) { object->AddRef(); }

  // Held while an object is stopped, so that its name is free only once its stop is queued.
  std::recursive_mutex mutex_;
  std::map<std::string, wirehub_refptr<Object>> objects_;
};

class ServiceHostManager : public NoDestructor<ServiceHostManager>,
                           private Registry<ServiceHost, IServiceHost, IServiceHostObserver> {
 public:
  template <class... Arguments>
  wirehub_refptr<IServiceHost> GetServiceHost(const Arguments&... arguments) {
    return GetOrCreate(arguments...);
  }
  void DestroyServiceHost(const IServiceHost* host) { Destroy(host); }
  void DestroyAllServiceHost() { DestroyAll(); }
  using Registry::LockForFork;
  using Registry::UnlockAfterFork;
};

class ServiceInvokerManager : public NoDestructor<ServiceInvokerManager>,
                              private Registry<ServiceInvoker, IServiceInvoker, IServiceInvokerObserver> {
 public:
  template <class... Arguments>
  wirehub_refptr<IServiceInvoker> GetServiceInvoker(const Arguments&... arguments) {
    return GetOrCreate(arguments...);
  }
  void DestroyServiceInvoker(const IServiceInvoker* invoker) { Destroy(invoker); }
  void DestroyAllServiceInvoker() { DestroyAll(); }
  using Registry::LockForFork;
  using Registry::UnlockAfterFork;
};

}  // namespace wirehub
