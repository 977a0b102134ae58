#pragma once

class QFrame;
class QPushButton;
class QTabWidget;
class QWidget;

namespace client_mirel {
class RowListWidget;
}

/// The widgets of the member panel, which owns them.
struct Ui_MainMettingRightFormUI {
  explicit Ui_MainMettingRightFormUI(QWidget* panel);

  QPushButton* button_invite;
  QPushButton* button_sort;
  QTabWidget* tab_meeting_member_page;
  client_mirel::RowListWidget* list_in_meeting;
  client_mirel::RowListWidget* list_not_in_meeting;
  QFrame* fr_bottom;
  QPushButton* button_video_all;
  QPushButton* button_mute_all;
  QPushButton* button_call_all;

  /// An empty page for the tab widget, filled by `content`.
  static QWidget* NewPage(const char* object_name, QWidget* content);
};
