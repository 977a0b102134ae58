#pragma once

#include "base_view/base_view.h"
#include "base_view/object_container.h"

namespace client_mirel {

/// Makes the meeting window's children by their names in `child_view`. The window does without a
/// child that is not registered.
class ChildViewFactory : public ObjectFactory<BaseQtView> {
 public:
  ChildViewFactory();
};

}  // namespace client_mirel
