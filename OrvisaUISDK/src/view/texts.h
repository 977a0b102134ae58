#pragma once

#include <QString>
#include <string>

#include "meeting_application/meeting_application.h"

namespace client_mirel {

/// The string table's text for a key.
inline QString Text(const char* key) { return MeetingApplication::Instance().getLocalizedQString(key); }
inline std::string Utf8Text(const char* key) {
  return MeetingApplication::Instance().getLocalizedString(key);
}

}  // namespace client_mirel
