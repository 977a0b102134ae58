#include "base_view/base_router.h"

#include <algorithm>

namespace client_mirel {

void ViewController::dispose() {
  const auto view = view_;
  if (!view) return;
  // The screen stays reachable by its path while it takes itself apart.
  view->dispose();
  if (view_ == view) view_.reset();
}

void ViewController::show() {
  if (const auto view = view_) view->show();
}

void ViewController::hide() {
  if (const auto view = view_) view->hide();
}

void ViewController::notify(ViewEventCode code, VariantPtr value) {
  if (const auto view = view_) view->notify(code, std::move(value));
}

std::deque<std::string> splitString(const std::string& text, const std::string& separator) {
  std::deque<std::string> pieces;
  if (separator.empty()) return pieces;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find(separator, start), text.size());
    pieces.push_back(text.substr(start, end - start));
    start = end + separator.size();
  }
  return pieces;
}

}  // namespace client_mirel
