/*
 * Builds and runs the context menu of the joined list. setupMenu makes the actions once; each
 * request for the menu stores the member's user id in context_user_id_ and fills the menu anew to
 * suit the user's role and the member's state. A triggered action looks the row up again by that
 * id, so nothing happens if the member has left meanwhile. The handlers send their requests
 * through notifyView, and changing the host or removing someone asks for confirmation first.
 */
#include <QCursor>
#include <QMenu>
#include <utility>

#include "base_view/utility/i18n/text_format.h"
#include "view/common/form_parts.h"
#include "view/controls/control_events.h"
#include "view/controls/talk_rules.h"
#include "view/controls/window_link.h"
#include "view/member_panel/main_meeting_right_view_ui.h"

namespace client_mirel {
namespace {

using namespace member_panel_event;
using Panel = MainMeetingRightViewUI;

constexpr char kMenuStyle[] =
    "QMenu{background-color:#1F1F1F;font-size:14px;color:#FFFFFF;border:none;}"
    "QMenu::item{background-color:transparent;padding:8px 16px;margin:0px;}"
    "QMenu::item:selected{background-color:rgba(255,255,255,0.17);}"
    "QMenu::item:disabled{color:#6B6B6B;}";

VariantPtr Request(const OVFeedClient& member, VariantMap more = {}) {
  // Written last, so the member's id replaces any "user_id" already in `more`.
  more["user_id"] = member.memberUserId;
  return MakeVariantMap(std::move(more));
}

/// Makes `chosen` name the member, or nobody if it did so already. True in the first case.
bool Toggle(std::string& chosen, const OVFeedClient& member) {
  // With "a" chosen, member "a" empties it and gives false, while member "b" replaces it and gives
  // true. A member without an id leaves nobody chosen.
  chosen = chosen == member.memberUserId ? "" : member.memberUserId;
  return !chosen.empty();
}

}  // namespace

void MainMeetingRightViewUI::setupMenu() {
  menu_ = new QMenu(form_.list_in_meeting);
  menu_->setStyleSheet(kMenuStyle);
  camera_action_ = newMenuAction(&Panel::slotMenuActionCamera);
  micro_action_ = newMenuAction(&Panel::slotMenuActionMicro);
  watch_action_ = newMenuAction(&Panel::slotMenuActionWatchHim);
  all_watch_action_ = newMenuAction(&Panel::slotMenuActionAllWatchHim);
  set_host_action_ = newMenuAction(&Panel::slotMenuActionSetMaster);
  remove_action_ = newMenuAction(&Panel::slotMenuActionRemove);
  // Qt emits customContextMenuRequested only under this policy.
  form_.list_in_meeting->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(form_.list_in_meeting, &QWidget::customContextMenuRequested, this,
          &Panel::slotCustomContextMenuRequested);
}

QAction* MainMeetingRightViewUI::newMenuAction(MenuAction handler) {
  // Owned by the panel and not by the menu: QMenu::clear() deletes actions that the menu owns, and
  // these must last from one opening to the next.
  auto* action = new QAction(this);
  connect(action, &QAction::triggered, this, [this, handler] {
    // A row that is found has a member, so its client can be dereferenced without a further check.
    if (ListItem* row = joinedRowOf(context_user_id_)) (this->*handler)(*row, *row->GetClient());
  });
  return action;
}

ListItem* MainMeetingRightViewUI::joinedRowOf(const std::string& user_id) const {
  // Members have no id until the host's list has named them.
  if (user_id.empty()) return nullptr;
  return joined_rows_.find([&](const OVFeedClient& client) { return client.memberUserId == user_id; });
}

void MainMeetingRightViewUI::addMenuEntry(QAction* action, const char* text_key) {
  action->setText(Localized(text_key));
  menu_->addAction(action);
}

void MainMeetingRightViewUI::slotCustomContextMenuRequested(const QPoint& position) {
  QListWidget* list = form_.list_in_meeting;
  // Below the last item itemAt() gives null, which ends as a null row, and no menu opens.
  const auto* row = qobject_cast<ListItem*>(list->itemWidget(list->itemAt(position)));
  const OVFeedClient* member = row ? row->GetClient() : nullptr;
  if (!member) return;
  // The id is kept instead of the row or the client. popup() returns at once, and until an entry
  // is chosen the row may be bound to somebody else.
  context_user_id_ = member->memberUserId;
  // An empty id means that nobody is chosen, so it must not match a member who has no id yet.
  const auto is_member = [member](const std::string& id) {
    return !id.empty() && id == member->memberUserId;
  };

  menu_->clear();
  if (is_master_ || member->local) {
    const bool camera_on = member->isVideoEnabled() || row->cameraOpenByHost();
    addMenuEntry(camera_action_, camera_on ? "meeting_close_camera" : "meeting_open_camera");
    // The availability flags limit only the user's own entries; a host can still switch the
    // devices of others.
    camera_action_->setEnabled(!member->local || camera_available_);
    addMenuEntry(micro_action_,
                 member->isAudioEnabled() ? "meeting_close_microphone" : "meeting_open_microphone");
    micro_action_->setEnabled(!member->local || microphone_available_);
  }
  // A personal choice is offered only while nobody is locked for everyone. The host's entry below
  // does not depend on that, so a lock can be lifted again.
  if (speaker_mode_ && locked_user_id_.empty()) {
    addMenuEntry(watch_action_,
                 is_member(watched_user_id_) ? "meeting_relieve_watch_him" : "meeting_only_watch_him");
  }
  if (speaker_mode_ && is_master_) {
    addMenuEntry(all_watch_action_,
                 is_member(locked_user_id_) ? "meeting_relieve_all_watch_him" : "meeting_all_only_watch_him");
  }
  // Hosts get neither entry on their own row.
  if (is_master_ && !member->local) {
    addMenuEntry(set_host_action_, "meeting_set_as_host");
    addMenuEntry(remove_action_, "meeting_remove");
  }
  menu_->popup(QCursor::pos());
}

void MainMeetingRightViewUI::slotMenuActionCamera(ListItem& row, OVFeedClient& member) {
  // Uses the same test as the menu text, so both agree: with video off but cameraOpenByHost() set,
  // the menu offers closing and this sends video_open false. It has to be worked out before the
  // next line clears the flag, or that case would turn into opening.
  const bool open = !member.isVideoEnabled() && !row.cameraOpenByHost();
  row.SetCameraOpenByHost(false);
  row.SetVideoEnable(open);
  notifyView(kCamera, Request(member, {{"video_open", open}}));
}

void MainMeetingRightViewUI::slotMenuActionMicro(ListItem& row, OVFeedClient& member) {
  const bool was_open = member.isAudioEnabled();
  // Every member carries the rules that bind the user at this moment, and none binds a host; muting stays
  // free.
  const bool bound = !was_open;
  // For a member with only noTalk set, unmuting passes {false, true, false} and muting {true,
  // false, false}. After a refusal the row stays as it was and no request goes out.
  if (!MaySwitchMicrophone({was_open, bound && member.noTalk, bound && member.needApplyTalk},
                           question_owner_.get())) {
    return;
  }
  row.SetMicroEnable(!was_open);
  notifyView(kMicrophone, Request(member, {{"micro_open", !was_open}}));
}

void MainMeetingRightViewUI::slotMenuActionWatchHim(ListItem& /*row*/, OVFeedClient& member) {
  // Toggle runs while the request is being built, so watched_user_id_ already holds the new choice
  // when the view is told.
  notifyView(kWatch, Request(member, {{"watch_him", Toggle(watched_user_id_, member)}}));
}

void MainMeetingRightViewUI::slotMenuActionAllWatchHim(ListItem& row, OVFeedClient& member) {
  const bool lock = Toggle(locked_user_id_, member);
  row.SetLockVisible(lock);
  notifyView(kAllWatch, Request(member, {{"all_watch", lock}}));
}

void MainMeetingRightViewUI::slotMenuActionSetMaster(ListItem& /*row*/, OVFeedClient& member) {
  // `successor` is looked up afresh after the confirmation; `member` serves only for the question
  // and its id.
  confirmAsHost("meeting_change_host", "meeting_confirm_set_host", member, [this](OVFeedClient& successor) {
    hideApplyListTab();
    notifyView(kSetHost, Request(successor));
  });
}

void MainMeetingRightViewUI::slotMenuActionRemove(ListItem& /*row*/, OVFeedClient& member) {
  confirmAsHost("meeting_remove_participant", "meeting_confirm_remove", member,
                [this](OVFeedClient& unwanted) {
                  unwanted.hangupConferenceCall();
                  notifyView(kRemove, Request(unwanted));
                });
}

// Asks first, then runs `act` on the member. Only the id is carried across the question, because
// the member may leave or the row be reused while it is open.
void MainMeetingRightViewUI::confirmAsHost(const char* title_key, const char* question_key,
                                           const OVFeedClient& member,
                                           std::function<void(OVFeedClient&)> act) {
  const std::string question = FormatText(LocalizedUtf8(question_key), {member.participant().displayName});
  window_link::Confirm(question_owner_.get(),
                       {LocalizedUtf8(title_key), question, LocalizedUtf8("meeting_OK")},
                       [this, user_id = member.memberUserId, act = std::move(act)] {
                         // The rows may be a poll behind.
                         slotOnMeetingRefreshTimeOut();
                         // If the member is gone, or the user is no longer host by the time of the
                         // answer, the confirmation has no effect.
                         const ListItem* row = joinedRowOf(user_id);
                         if (row && is_master_) act(*row->GetClient());
                       });
}

}  // namespace client_mirel
