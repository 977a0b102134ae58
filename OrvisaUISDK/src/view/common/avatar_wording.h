#pragma once

#include <QString>

namespace client_mirel {

/// The last two characters of a name, for an avatar without a picture. A surrogate pair is one character.
inline QString AvatarWording(const QString& name) {
  int start = name.size();
  for (int count = 0; count < 2 && start > 0; ++count) {
    start -= start > 1 && name[start - 1].isLowSurrogate() ? 2 : 1;
  }
  return name.mid(start);
}

}  // namespace client_mirel
