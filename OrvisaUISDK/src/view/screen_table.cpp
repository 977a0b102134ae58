#include "meeting_application/screen_table.h"

#include "meeting_application/routes.h"

namespace client_mirel {

// One `RegisterWindow<Screen>(route::kName)` or `RegisterDialog<Dialog>(route::kName)` for each route.
void RegisterScreens() {}

}  // namespace client_mirel
