#pragma once

#include <memory>

namespace client_mirel {

/// The one instance of a manager. GUI thread only: host threads go through `ui_session::Post`.
template <class Manager>
class ManagerInstance {
 public:
  /// Makes the manager if there is none.
  static Manager* getInstance() {
    if (!instance_) instance_ = std::make_shared<Manager>();
    return instance_.get();
  }

  /// Null once the UI has quit. Whoever calls an operation that can end in `quit` holds this.
  static std::shared_ptr<Manager> current() { return instance_; }

  /// Ends the manager's session at once; the object goes when its last running call returns.
  static void Destroy() {
    if (const std::shared_ptr<Manager> manager = instance_) manager->shutDown();
    instance_.reset();
  }

 private:
  inline static std::shared_ptr<Manager> instance_;
};

}  // namespace client_mirel
