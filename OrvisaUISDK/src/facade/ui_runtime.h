#pragma once

#include <string>

#include "OrvisaUISDK/meeting_callback.h"

namespace OVUISDK {

/// Sets the UI up in the calling thread's application object. The facade works from here on.
void OpenUi(OVUISDKMeetingCallBack* callback, const std::string& string_table_path,
            const std::string& log_folder);

/// Makes the calling thread the GUI thread, sets the UI up, and returns when it has quit and is gone. Returns
/// at once while another thread is in here.
void RunUi(OVUISDKMeetingCallBack* callback, const std::string& string_table_path,
           const std::string& log_folder);

/// Any thread, also inside a callback. A running UI quits on a later turn of the GUI thread's loop.
void EndUi();

}  // namespace OVUISDK
