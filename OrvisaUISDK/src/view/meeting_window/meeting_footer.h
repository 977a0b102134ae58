#pragma once

#include <QWidget>

#include "base_view/variant.h"

class QLabel;
class QPushButton;

namespace client_mirel {

/// What lies on either side of the toolbar: the apps button and the host's brand, and the pager.
class MeetingFooter : public QWidget {
  Q_OBJECT

 public:
  explicit MeetingFooter(QWidget* parent);

  void showMeetingInfo(const VariantPtr& info);
  void showPages(int current, int total);
  /// The pager makes no sense while the grid is covered.
  void setGridVisible(bool visible);

 signals:
  void pageChosen(int page);
  /// `corner` is the button's, on the screen.
  void appsClicked(const QPoint& corner);

 private:
  QWidget* newPager();
  void turnTo(int page);

  QPushButton* const apps_button_;
  QLabel* const brand_;
  QPushButton* const previous_button_;
  QLabel* const page_label_;
  QPushButton* const next_button_;
  QWidget* const pager_;
  int current_page_ = 1;
  int total_pages_ = 1;
  bool grid_visible_ = true;
};

}  // namespace client_mirel
