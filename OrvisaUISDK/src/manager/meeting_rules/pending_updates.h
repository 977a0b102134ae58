#pragma once

namespace client_mirel {

/// Changes that the screens' update queries have not reported yet. A refresh rebuilds a list, an
/// update only changes the state of its entries. Every rule marks what it changed; the queries clear.
struct PendingUpdates {
  bool page_info_changed_ = true;
  bool right_bar_refresh_ = false;
  bool right_bar_update_ = false;
  bool center_refresh_ = false;
  bool center_update_ = false;
  bool share_update_ = false;
  bool toolbar_update_ = true;
};

}  // namespace client_mirel
