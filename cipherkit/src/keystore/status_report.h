#pragma once

#include "cipherkit/host_types.h"
#include "cipherkit/linkage.h"

namespace cipherkit {

/// Any thread. Also starts the throttle afresh.
void SetStatusCallback(status_report_callback callback);

CIPHERKIT_BEGIN_EXPORTS
/// Tells the host -509 and -510 always, -511 and -512 at most every other second, others never.
void device_status_report(int code);

/// Makes the next -511 and -512 due at once.
void device_status_report_time_init();
CIPHERKIT_END_EXPORTS

}  // namespace cipherkit
