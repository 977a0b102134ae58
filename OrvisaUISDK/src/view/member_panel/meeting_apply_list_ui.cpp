/*
 * Shows the applicants with tick boxes and turns the host's decision into a notification.
 * UpdateApplyMemberList binds the rows to a new list, carries ticks over and announces a new first
 * applicant. A button press goes through askToDecide, which has the host confirm, and then to
 * NotifyDealApplyTalk, which removes the decided applicants and reports them. applicants_ pairs
 * user ids with rows and is what these steps share; it has to be rebuilt whenever the rows are
 * bound again.
 */
#include "view/member_panel/meeting_apply_list_ui.h"

#include <QCheckBox>
#include <algorithm>
#include <utility>

#include "base_view/utility/i18n/text_format.h"
#include "view/common/form_parts.h"
#include "view/controls/control_events.h"
#include "view/controls/window_link.h"

namespace client_mirel {
namespace {

using namespace window_link;

// Qt reads the eight-digit colour as alpha first: 73 is 115 of 255, so a disabled label has the
// normal text colour at about 45 percent.
constexpr char kButtonStyle[] =
    "QPushButton{font-size:14px;color:#EEF2F8;outline:none;border:none;border-radius:4px;"
    "background-color:#434343;}"
    "QPushButton:disabled{color:#73EEF2F8;}";

// text_key serves twice: as the button's label and as the verb in the confirmation question.
struct DecisionButton {
  const char* object_name;
  const char* text_key;
  MeetingApplyListUI::Decision decision;
};

constexpr DecisionButton kButtons[] = {
    {"btn_meeting_ignore", "meeting_ignore", MeetingApplyListUI::kIgnore},
    {"btn_meeting_decline", "meeting_decline", MeetingApplyListUI::kDecline},
    {"btn_meeting_agree", "meeting_agree", MeetingApplyListUI::kAgree},
};

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

MeetingApplyListUI::MeetingApplyListUI(QWidget* parent)
    : QWidget(parent),
      apply_list_(NewNamed<RowListWidget>("apply_list")),
      rows_(apply_list_,
            [this](ApplyListItem* row) {
              connect(row, &ApplyListItem::signalCheckedStateChanged, this,
                      &MeetingApplyListUI::CheckStateChanged);
            }),
      select_all_(NewNamed<QCheckBox>("checkbox_selector_2")) {
  setObjectName("MeetingApplyListUI");
  setFixedWidth(MemberRow::kSize.width());

  select_all_->setText(Localized("meeting_all_choice"));
  connect(select_all_, &QCheckBox::stateChanged, this, &MeetingApplyListUI::slotStateChanged);
  auto* select_row = NewRow(nullptr, {18, 3, 8, 4});
  select_row->addWidget(select_all_);
  select_row->addStretch();

  // The widths add up to the row width: 7 + 3 * 97 + 2 * 4 + 8 = 314. A fourth button or a wider
  // one would not fit.
  auto* button_row = NewRow(nullptr, {7, 4, 8, 6}, 4);
  for (const DecisionButton& kind : kButtons) {
    QPushButton* button = NewStyledButton(kind.object_name, Localized(kind.text_key), {97, 30});
    button->setStyleSheet(kButtonStyle);
    // kind is captured by value, since the loop variable is a reference that ends with its
    // iteration.
    connect(button, &QPushButton::clicked, this, [this, kind] { askToDecide(kind.decision, kind.text_key); });
    button_row->addWidget(button);
    buttons_.push_back(button);
  }

  auto* column = NewColumn(this);
  column->addWidget(apply_list_);
  column->addLayout(select_row);
  column->addLayout(button_row);
  // With no applicants yet, this leaves the three buttons disabled.
  CheckStateChanged();
}

// The ticks are read before bind, because rows are reused for other applicants. If A is ticked in
// the first row and the new list is B, A, the tick moves to the second row and the first is
// cleared.
void MeetingApplyListUI::UpdateApplyMemberList(const VariantArray& clients) {
  const UserIds checked = checkedUserIds();
  const Members members = MembersOf(clients);
  rows_.bind(members);
  applicants_.clear();
  // The id is copied while the client is known to be there; later decisions use the copy and never
  // touch the client.
  for (ApplyListItem* row : rows_.shown()) applicants_.push_back({row->GetClient()->memberUserId, row});
  for (const Applicant& applicant : applicants_)
    applicant.row->SetChecked(Contains(checked, applicant.user_id));
  // Needed even if no box changed: when the last ticked applicant has left, nothing else would
  // disable the buttons.
  CheckStateChanged();
  announce(members, clients.size());
}

// A first applicant is recognised by apply time. Starting from -1, a time of 5000 is announced,
// 5000 again is not, and 7000 is. An empty list hides the toast but keeps the remembered time.
void MeetingApplyListUI::announce(const Members& members, std::size_t count) {
  if (members.empty()) {
    NotifyWindow(window_event::kHideApplyToast);
    return;
  }
  const OVFeedClient& first = *members.front().get();
  const std::int64_t apply_time_ms = first.memberValues[OVFeedClient::kApplyTimeMs];
  if (std::exchange(announced_apply_time_ms_, apply_time_ms) == apply_time_ms) return;
  NotifyWindow(window_event::kShowApplyToast,
               MakeVariantMap({{"apply_user_name", first.participant().displayName},
                               {"apply_user_count", static_cast<std::int64_t>(count)}}));
}

MeetingApplyListUI::UserIds MeetingApplyListUI::checkedUserIds() const {
  UserIds ids;
  for (const Applicant& applicant : applicants_) {
    if (applicant.row->IsChecked()) ids.push_back(applicant.user_id);
  }
  return ids;
}

// Anything but Qt::Checked clears the ticks of the listed applicants.
void MeetingApplyListUI::slotStateChanged(int state) {
  for (const Applicant& applicant : applicants_) applicant.row->SetChecked(state == Qt::Checked);
}

void MeetingApplyListUI::CheckStateChanged() {
  const bool any = std::any_of(applicants_.begin(), applicants_.end(),
                               [](const Applicant& applicant) { return applicant.row->IsChecked(); });
  for (QPushButton* button : buttons_) button->setEnabled(any);
}

// The ids are fixed when the question is asked, so ticks that change while it is open do not alter
// whom the answer covers.
void MeetingApplyListUI::askToDecide(Decision decision, const char* text_key) {
  const std::string verb = LocalizedUtf8(text_key);
  Confirm(this, {"", FormatText(LocalizedUtf8("meeting_sure_xx_speak_apply"), {verb}), verb},
          [this, decision, ids = checkedUserIds()] { NotifyDealApplyTalk(decision, ids); });
}

// The exchange empties applicants_, and the loop puts back those who stay. With A, B, C listed and
// B, D in user_ids, B is decided, A and C remain, and D, who has already left, is skipped.
void MeetingApplyListUI::NotifyDealApplyTalk(Decision decision, const UserIds& user_ids) {
  VariantArray decided;
  for (Applicant& applicant : std::exchange(applicants_, {})) {
    if (Contains(user_ids, applicant.user_id)) {
      decided.emplace_back(applicant.user_id);
      rows_.hide(applicant.row);
    } else {
      applicants_.push_back(std::move(applicant));
    }
  }
  // If the box was ticked, this runs slotStateChanged and clears the remaining ticks as well; if
  // not, Qt emits nothing and they stay.
  select_all_->setChecked(false);
  CheckStateChanged();
  NotifyWindow(window_event::kHideApplyToast);
  // Sent after the removal, so current_apply_count covers just those still waiting.
  NotifyChild(
      child_view::kRight, member_panel_event::kApplicationsDecided,
      MakeVariantMap(
          {{"result", decision}, {"member_ids", decided}, {"current_apply_count", GetShowItemNum()}}));
}

}  // namespace client_mirel
