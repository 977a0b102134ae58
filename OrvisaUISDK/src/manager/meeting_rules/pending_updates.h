#pragma once

namespace client_mirel {

/// Changes that the screens' update queries have not reported yet. A refresh rebuilds a list, an
/// update only changes the state of its entries. Every rule marks what it changed; the queries clear.
struct PendingUpdates {
  bool page_info = true;
  bool right_bar_refresh = false;
  bool right_bar_update = false;
  bool center_refresh = false;
  bool center_update = false;
  bool share_update = false;
  bool toolbar_update = true;
};

}  // namespace client_mirel
