#pragma once

#include <QMargins>

namespace client_mirel {

/// The strip under the pictures, in which the toolbar floats without hiding anyone.
inline constexpr int kFooterHeight = 92;
/// Around the pictures, within the meeting window's centre.
inline constexpr QMargins kPictureMargins(8, 8, 8, kFooterHeight);

}  // namespace client_mirel
