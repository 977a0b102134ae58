#pragma once

#include <memory>

namespace client_mirel {

/// The one instance of a manager, kept in `instance`, which nothing but this class touches. GUI thread
/// only: host threads go through `ui_session::Post`.
template <class Manager, std::shared_ptr<Manager>& instance>
class ManagerInstance {
 public:
  /// Makes the manager if there is none.
  static Manager* getInstance() {
    if (!instance) instance = std::make_shared<Manager>();
    return instance.get();
  }

  /// Null once the UI has quit. Whoever calls an operation that can end in `quit` holds this.
  static std::shared_ptr<Manager> current() { return instance; }

  /// Ends the manager's session at once; the object goes when its last running call returns.
  static void Destroy() {
    if (const std::shared_ptr<Manager> manager = instance) manager->shutDown();
    instance.reset();
  }
};

}  // namespace client_mirel
