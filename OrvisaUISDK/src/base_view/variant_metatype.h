#pragma once

#include <QMetaType>

#include "base_view/variant.h"

// Start-up also registers it under the bare name "VariantPtr", which signal signatures use.
Q_DECLARE_METATYPE(client_mirel::VariantPtr)
