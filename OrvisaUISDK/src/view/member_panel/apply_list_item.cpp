/*
 * Extends the common member row with a tick and the time of the application. The checkbox alone
 * holds the ticked state, and clicks on the row or the avatar merely toggle it. Every change, one
 * made through SetChecked included, is therefore announced by the same signal.
 */
#include "view/member_panel/apply_list_item.h"

#include <QCheckBox>
#include <QDateTime>

#include "base_view/common/control/px_avatar.h"
#include "view/common/form_parts.h"

namespace client_mirel {

ApplyListItem::ApplyListItem(QWidget* parent)
    : MemberRow("ApplyListItem", Presence::kJoined, parent),
      select_check_(NewNamed<QCheckBox>("checkbox_selector_2")),
      label_time_(NewLabel("label_time")) {
  columns()->insertSpacing(0, 7);
  // Index 1 lies just behind the spacing inserted above, ahead of the base row's own columns.
  columns()->insertWidget(1, select_check_);
  label_time_->setContentsMargins(0, 0, 0, 18);
  columns()->addWidget(label_time_);
  connect(select_check_, &QCheckBox::stateChanged, this, &ApplyListItem::signalCheckedStateChanged);
  connect(avatar(), &QPXAvatar::clicked, select_check_, &QCheckBox::toggle);
}

bool ApplyListItem::IsChecked() const { return select_check_->isChecked(); }

void ApplyListItem::SetChecked(bool checked) { select_check_->setChecked(checked); }

void ApplyListItem::mouseReleaseEvent(QMouseEvent* /*event*/) { select_check_->toggle(); }

void ApplyListItem::refreshState(OVFeedClient& client) {
  const QDateTime applied = QDateTime::fromMSecsSinceEpoch(client.memberValues[OVFeedClient::kApplyTimeMs]);
  // The C locale keeps the digits the same in any interface language; the time is local.
  label_time_->setText(QLocale::c().toString(applied, "hh:mm"));
}

}  // namespace client_mirel
