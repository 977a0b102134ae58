#pragma once

#include "console.h"
#include "meetings/meeting_ui.h"

namespace host {

/// Eyes and a hand for runs without a user: orders that list the widgets, click them and save their pictures.
/// A real host needs none of this.
void OfferWindowOrders(Console& console, MeetingUi& ui);

}  // namespace host
