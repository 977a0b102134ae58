/*
 * Lays out the apps button, the brand and the pager in one row, and keeps the pager in step with
 * the page numbers it was last given. The page state is written in showPages alone, which also
 * refreshes the label, the arrows and the visibility, so the other methods go through it. A click
 * on an arrow runs through turnTo, which shows the new page at once and then emits pageChosen for
 * the outside to act on.
 */
#include "view/meeting_window/meeting_footer.h"

#include "view/common/form_parts.h"
#include "view/common/payload_reader.h"

namespace client_mirel {
namespace {

constexpr int kSideMargin = 12;
/// Below the row, which puts its middle level with the toolbar's.
constexpr int kBottomMargin = 16;
constexpr QSize kLargestBanner(96, 24);

QPushButton* NewArrow(const char* name, const QString& direction, const char* tip_key) {
  QPushButton* button = NewIconButton(name, "icon_arrow_" + direction + "_line.svg", Localized(tip_key));
  QIcon icon = button->icon();
  // With its own image for the disabled state, the arrow changes its look as soon as showPages
  // disables it; otherwise Qt would derive a greyed one.
  icon.addFile("images/icon_arrow_" + direction + "_disable.svg", {}, QIcon::Disabled);
  button->setIcon(icon);
  return button;
}

}  // namespace

// newPager runs inside the initialiser list and uses both arrows and the page label, so the header
// must go on declaring those three before pager_.
MeetingFooter::MeetingFooter(QWidget* parent)
    : QWidget(parent),
      apps_button_(NewIconButton("apps_button", "icon_app_list_line.svg", Localized("meeting_window_apps"))),
      brand_(NewLabel("label_020")),
      previous_button_(NewArrow("previous_page_button", "left", "meeting_window_previous_page")),
      page_label_(NewLabel("label_027")),
      next_button_(NewArrow("next_page_button", "right", "meeting_window_next_page")),
      pager_(newPager()) {
  QHBoxLayout* row = NewRow(this, {kSideMargin, 0, kSideMargin, kBottomMargin}, 6);
  row->addWidget(apps_button_);
  row->addWidget(brand_);
  row->addStretch();
  row->addWidget(pager_);
  connect(apps_button_, &QPushButton::clicked, this,
          [this] { emit appsClicked(apps_button_->mapToGlobal(QPoint())); });
  showPages(1, 1);
}

QWidget* MeetingFooter::newPager() {
  auto* pager = new QWidget;
  QHBoxLayout* row = NewRow(pager, {}, 4);
  row->addWidget(previous_button_);
  row->addWidget(page_label_);
  row->addWidget(next_button_);
  // The arrows check no range themselves: showPages disables the left one on page 1 and the right
  // one on the last page, which keeps turnTo within bounds.
  connect(previous_button_, &QPushButton::clicked, this, [this] { turnTo(current_page_ - 1); });
  connect(next_button_, &QPushButton::clicked, this, [this] { turnTo(current_page_ + 1); });
  return pager;
}

void MeetingFooter::showMeetingInfo(const VariantPtr& info) {
  apps_button_->setVisible(NumberOf(info, "third_app_count") > 0);
  const QString banner = TextOf(info, "banner_logo");
  // A path that yields no image leaves the present brand in place. QIcon shrinks to fit and keeps
  // the proportions but does not enlarge: 192x48 becomes 96x24, while 48x12 stays as it is.
  if (!QPixmap(banner).isNull()) brand_->setPixmap(QIcon(banner).pixmap(kLargestBanner));
}

void MeetingFooter::showPages(int current, int total) {
  current_page_ = current;
  total_pages_ = total;
  page_label_->setText(QString("%1 / %2").arg(current).arg(total));
  previous_button_->setEnabled(current > 1);
  next_button_->setEnabled(current < total);
  pager_->setVisible(grid_visible_ && total > 1);
}

void MeetingFooter::setGridVisible(bool visible) {
  grid_visible_ = visible;
  // Replays the stored numbers, so an uncovered grid gets its pager back only if there is more
  // than one page.
  showPages(current_page_, total_pages_);
}

// The manager does not report a page that the user chose.
void MeetingFooter::turnTo(int page) {
  showPages(page, total_pages_);
  emit pageChosen(page);
}

}  // namespace client_mirel
