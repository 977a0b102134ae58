#pragma once

#include <QString>

#include "OrvisaUISDK/export.h"

namespace client_mirel {

/// Style sheets of the member panel's tab widget with two and with three tabs.
extern OVUISDK_API const QString g_two_tab;
extern OVUISDK_API const QString g_three_tab;

}  // namespace client_mirel
