#include "base_view/base_router.h"

namespace client_mirel {

// One `registerType<Model>("Model")` for each view model.
ViewModeFactory::ViewModeFactory() {}

}  // namespace client_mirel
