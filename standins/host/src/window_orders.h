#pragma once

#include "console.h"
#include "meetings/meeting_ui.h"

namespace host {

/// Eyes and a hand for runs without a user: "widgets", "click", "hover", "close" and "screenshot".
/// A real host needs none of this.
void OfferWindowOrders(Console& console, MeetingUi& ui);

}  // namespace host
