/*
 * Keeps the member panel's two tabs, those in the meeting and those absent, in step with events
 * that arrive as variant payloads. Each tab has a member vector and a RowList of reused row
 * widgets: a handler that moves people between tabs changes the vector first, then binds the rows
 * from it or hides the one no longer wanted. Handlers that change only how rows look leave the
 * vectors alone. Clicks in absent rows and finished drags go the other way, out through
 * notifyView.
 */
#include <QEvent>
#include <algorithm>

#include "base/strings.h"
#include "view/common/payload_reader.h"
#include "view/controls/control_events.h"
#include "view/member_panel/main_meeting_right_view_ui.h"

namespace client_mirel {
namespace {

using namespace member_panel_event;

OVFeedClient* ClientOf(const VariantPtr& payload) { return PointerOf<OVFeedClient>(payload, "client"); }

// Rows are matched without regard to case, the member vectors exactly.
auto HasUserId(const std::string& user_id) {
  // Refers to the caller's string instead of copying it, so the predicate must not outlive that
  // string.
  return [&user_id](const OVFeedClient& client) {
    return base::EqualsIgnoreCaseASCII(client.memberUserId, user_id);
  };
}

auto HasKey(const std::string& key) {
  return [&key](const OVFeedClient& client) { return base::EqualsIgnoreCaseASCII(client.key, key); };
}

// Passes over empty references and does nothing when nobody has the id. Only the first match goes.
void RemoveFirst(Members& members, const std::string& user_id) {
  const auto found = std::find_if(members.begin(), members.end(), [&](const MemberRef& member) {
    return member.get() && member.get()->memberUserId == user_id;
  });
  if (found != members.end()) members.erase(found);
}

}  // namespace

void MainMeetingRightViewUI::connectAbsentRow(ListItemOffline* row) {
  // The row is the sender as well as the captured pointer, so the connection ends with it and the
  // lambda cannot run on a deleted row.
  connect(row, &ListItemOffline::signalCallSelf, this, [this, row] { slotCallSelf(*row); });
  connect(row, &ListItemOffline::signalCallingOut, this, &MainMeetingRightViewUI::slotCallingOut);
}

void MainMeetingRightViewUI::slotCallSelf(const ListItemOffline& row) {
  if (const OVFeedClient* member = row.GetClient()) {
    notifyView(kCallMember, MakeVariantMap({{"user_id", member->memberUserId}}));
  }
}

void MainMeetingRightViewUI::slotCallingOut() { notifyView(kRangOut); }

void MainMeetingRightViewUI::showMemberCounts() {
  setTabCount(kJoinedTab, online_members_.size());
  setTabCount(kAbsentTab, absent_members_.size());
}

void MainMeetingRightViewUI::updateMeetingMemberList(const VariantPtr& lists) {
  // Both vectors are replaced whole, so a member missing from the new lists disappears. The counts
  // come from the vectors and need not wait for the rows.
  online_members_ = MembersOf(ArrayOf(lists, "online_array"));
  absent_members_ = MembersOf(ArrayOf(lists, "offline_array"));
  showMemberCounts();
  absent_rows_.bind(absent_members_);
  joined_rows_.bind(online_members_);
}

void MainMeetingRightViewUI::updateAllListItems() {
  for (ListItemOffline* row : absent_rows_.shown()) row->RefreshInfo();
  for (ListItem* row : joined_rows_.shown()) row->RefreshInfo();
}

void MainMeetingRightViewUI::addOnlineMeetingMember(const VariantPtr& member) {
  OVFeedClient* client = ClientOf(member);
  if (!client) return;
  online_members_.emplace_back(client);
  joined_rows_.bind(online_members_);
  RemoveFirst(absent_members_, client->memberUserId);
  // Hiding one row leaves the others unrefreshed. A member who had no absent row gives null here,
  // which hide() takes.
  absent_rows_.hide(absent_rows_.find(HasUserId(client->memberUserId)));
  showMemberCounts();
}

void MainMeetingRightViewUI::removeOnlineMeetingMember(const VariantPtr& member) {
  OVFeedClient* client = ClientOf(member);
  if (!client) return;
  RemoveFirst(online_members_, client->memberUserId);
  joined_rows_.hide(joined_rows_.find(HasKey(client->key)));
  absent_members_.emplace_back(client);
  // The member is appended, so bind() sees one more at the end: with three rows bound, the first
  // three match and only row 3 is filled, from a hidden row if there is one.
  absent_rows_.bind(absent_members_);
  showMemberCounts();
}

void MainMeetingRightViewUI::updateOnlineMeetingMemberInfo(const VariantPtr& member) {
  // The closure carries a MemberRef and asks it for the client only when it runs. If that gives
  // null, or the member has no joined row by then, nothing changes.
  GuardPtr<MainMeetingRightViewUI>(this).TryToPerformClosureOnHostThread(
      [this, updated = MemberRef(ClientOf(member))] {
        OVFeedClient* client = updated.get();
        if (ListItem* row = client ? joined_rows_.find(HasKey(client->key)) : nullptr) row->SetItem(client);
      });
}

void MainMeetingRightViewUI::updateAvatarImage(const VariantPtr& image) {
  const std::string user_id = TextOf(image, "userId").toStdString();
  const std::string path = TextOf(image, "avatarImagePath").toStdString();
  if (ListItem* row = joined_rows_.find(HasUserId(user_id))) row->SetAvatar(path);
  if (ListItemOffline* row = absent_rows_.find(HasUserId(user_id))) row->SetAvatar(path);
}

void MainMeetingRightViewUI::setUserLocked(const VariantPtr& lock) {
  const std::string user_id = TextOf(lock, "user_id").toStdString();
  // Goes through all shown rows, so that the mark leaves the former member as it reaches the new
  // one. An empty id clears every mark and has to be ruled out first, or it would match members
  // who have no id yet.
  for (ListItem* row : joined_rows_.shown()) {
    row->SetLockVisible(!user_id.empty() && HasUserId(user_id)(*row->GetClient()));
  }
}

void MainMeetingRightViewUI::setMediaState(const VariantPtr& event) {
  const OVFeedClient* client = ClientOf(event);
  if (ListItem* row = client ? joined_rows_.find(HasUserId(client->memberUserId)) : nullptr) {
    row->SetMediaStatus(static_cast<int>(NumberOf(event, "event")));
  }
}

void MainMeetingRightViewUI::setCanCall(const VariantPtr& right) {
  const bool allowed = FlagOf(right, "can_call_other");
  for (ListItemOffline* row : absent_rows_.shown()) row->SetCallEnable(allowed);
}

void MainMeetingRightViewUI::setCameraOpen(const VariantPtr& order) {
  if (ListItem* own = joined_rows_.find([](const OVFeedClient& client) { return client.local.load(); })) {
    own->SetCameraOpenByHost(FlagOf(order, "b_open"));
  }
}

void MainMeetingRightViewUI::slotItemSelectionChanged() {
  int index = 0;
  // The list has one item for each row made, hidden ones included, so the index stays in range.
  for (ListItem* row : joined_rows_.all())
    row->ShowSortGuide(form_.list_in_meeting->item(index++)->isSelected());
}

// A list loses a child when a drag inside it ends.
bool MainMeetingRightViewUI::eventFilter(QObject* watched, QEvent* event) {
  // Anything else goes on to the base class; the list's own ChildRemoved stops here, since true
  // tells Qt that it has been handled.
  if (watched != form_.list_in_meeting || event->type() != QEvent::ChildRemoved) {
    return QWidget::eventFilter(watched, event);
  }
  VariantArray order;
  for (const ListItem* row : joined_rows_.shown()) order.emplace_back(row->GetClient());
  notifyView(kReordered, MakeVariantMap({{"online_array", order}}));
  return true;
}

}  // namespace client_mirel
