#pragma once

#include <QFrame>

class QLabel;

namespace client_mirel {

/// The logo, topic and host's name in the title bar of the meeting and live windows.
class MeetingHeading : public QWidget {
 public:
  MeetingHeading();

  /// The SDK's own logo stays when the file does not load.
  void setLogo(const QString& path);
  void setTopic(const QString& topic);
  void setHostName(const QString& name);

 private:
  QLabel* const logo_;
  QLabel* const topic_;
  QLabel* const host_;
};

/// An icon and a short text on a coloured ground.
class StatusMark : public QFrame {
 public:
  StatusMark(const char* style, const char* icon_style, const QString& text = {});

  void setText(const QString& text);

 private:
  QLabel* const text_;
};

}  // namespace client_mirel
