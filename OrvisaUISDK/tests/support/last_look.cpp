/*
 * Watches one window through an event filter and, at its first hide event, notes the elapsed time
 * and the labels then showing. Said and TextOf search that record, so they find nothing until the
 * window has gone.
 */
#include "support/last_look.h"

#include <QEvent>
#include <QLabel>
#include <algorithm>

namespace test_support {

LastLook::LastLook(QWidget& window) {
  window.installEventFilter(this);
  clock_.start();
}

bool LastLook::Said(const QString& text) const {
  return std::any_of(shown_.begin(), shown_.end(),
                     [&](const auto& label) { return label.second.contains(text); });
}

QString LastLook::TextOf(const QString& label) const {
  const auto found =
      std::find_if(shown_.begin(), shown_.end(), [&](const auto& each) { return each.first == label; });
  return found == shown_.end() ? QString() : found->second;
}

bool LastLook::eventFilter(QObject* watched, QEvent* event) {
  // Only the first hide is recorded, so a window shown again cannot overwrite it. Returning false
  // lets the event go on to the window.
  if (event->type() != QEvent::Hide || Gone()) return false;
  stayed_ = std::chrono::milliseconds(clock_.elapsed());
  // The window itself no longer counts as visible here, while its labels are not yet hidden with it.
  const auto& window = static_cast<const QWidget&>(*watched);
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    if (label->isVisibleTo(&window)) shown_.emplace_back(label->objectName(), label->text());
  }
  return false;
}

}  // namespace test_support
