#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QWidget>
#include <chrono>
#include <optional>
#include <utility>
#include <vector>

namespace test_support {

/// What a window showed as it went, read at that moment, and how long it stayed from this watch's start.
/// A window that goes by its own timer can be gone before a slow process looks again: under emulation one
/// turn of the loop, GStreamer's first start in it, can outlast the timer.
class LastLook : public QObject {
 public:
  explicit LastLook(QWidget& window);

  [[nodiscard]] bool Gone() const { return stayed_.has_value(); }
  [[nodiscard]] std::chrono::milliseconds Stayed() const {
    return stayed_.value_or(std::chrono::milliseconds{});
  }
  /// Whether a label that showed as the window went held the text.
  [[nodiscard]] bool Said(const QString& text) const;
  /// The text of the first label of that object name that showed as the window went; empty without one.
  [[nodiscard]] QString TextOf(const QString& label) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QElapsedTimer clock_;
  std::optional<std::chrono::milliseconds> stayed_;
  std::vector<std::pair<QString, QString>> shown_;  // Object name and text.
};

}  // namespace test_support
