#pragma once

#include <QTimer>
#include <functional>

/// A Qt timer that runs a stored function, once or again and again.
class OVTimer : public QTimer {
  Q_OBJECT

 public:
  OVTimer(int interval_ms, bool repeat, const std::function<void()>& task, QObject* parent = nullptr);

  void StartOVTimer() { start(); }
  void StopOVTimer() { stop(); }

 protected slots:
  void DoIt();

 private:
  const std::function<void()> task_;
};
