#pragma once

#include <QPoint>

namespace client_mirel {

struct ViewInfo {
  QPoint pos;  ///< Within the parent.
  QPoint globalPos;
  int width = 0;
  int height = 0;
};

}  // namespace client_mirel
