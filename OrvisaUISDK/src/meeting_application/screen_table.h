#pragma once

#include <memory>

#include "base_view/base_router.h"

namespace client_mirel {

/// Gives each route its screen class. Defined beside the screens, in view/screen_table.cpp. The
/// first registration of a route wins.
void initRouter();

/// The window itself is made later, by its controller's `create`.
template <class Controller>
void RegisterWindow(const RouteName& route_name) {
  ViewRouter::Instance().factory().registerType<Controller>(route_name);
}

/// A dialog is created empty; its content comes with `showDialog` or `doModal`.
template <class Dialog>
void RegisterDialog(const RouteName& route_name) {
  DialogContainer::Instance().factory().registerObjectCreator(route_name, [] {
    const std::shared_ptr<DialogView> dialog = std::make_shared<Dialog>();
    dialog->create(nullptr);
    return dialog;
  });
}

}  // namespace client_mirel
