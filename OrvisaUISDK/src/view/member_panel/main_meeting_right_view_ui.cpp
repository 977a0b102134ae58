/*
 * Runs the frame around the member lists: buttons, tabs, controls that depend on the role, and
 * poll timers. setupUi wires the widgets, enterRoomSuccess starts the timers, and a timeout sends
 * kPoll through notifyView. What arrives in updateMeetingInfo is stored in the fields first and
 * then passed on to the lists. The host role in is_master_ decides which controls are visible,
 * together with the current tab for the bottom bar. removeClientBind ends the cycle by stopping
 * the timers and emptying the lists.
 */
#include "view/member_panel/main_meeting_right_view_ui.h"

#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include "base_view/style_sheets.h"
#include "base_view/tab_styles.h"
#include "manager/main_meeting_manager.h"
#include "view/common/form_parts.h"
#include "view/common/payload_reader.h"
#include "view/controls/control_events.h"
#include "view/controls/window_link.h"
#include "view/member_panel/meeting_apply_list_ui.h"

namespace client_mirel {
namespace {

using namespace member_panel_event;
using Panel = MainMeetingRightViewUI;

// Counted from entering the room, polls fall due at 300 ms, then at 1200, 2400, 3600 ms and so on.
constexpr std::chrono::milliseconds kFirstPollDelay{300};
constexpr std::chrono::milliseconds kPollInterval{1200};
constexpr std::int64_t kSpeakerMeetingType = 1;
// Indexed by Tab, so the order has to follow kJoinedTab, kAbsentTab, kApplyTab.
constexpr const char* kTabKeys[] = {"meeting_joined_meeting", "meeting_not_joined_meeting",
                                    "meeting_speak_apply"};

}  // namespace

// form_ is declared before the two row lists, so it exists when they take its list widgets.
// Reordering those fields would break this.
MainMeetingRightViewUI::MainMeetingRightViewUI(QWidget* parent)
    : BaseQtUI(parent),
      form_(this),
      joined_rows_(form_.list_in_meeting),
      absent_rows_(form_.list_not_in_meeting, [this](ListItemOffline* row) { connectAbsentRow(row); }) {}

MainMeetingRightViewUI::~MainMeetingRightViewUI() {
  // The children outlive the members of this class, and report as they go.
  form_.list_in_meeting->removeEventFilter(this);
  form_.list_in_meeting->disconnect(this);
  form_.tab_meeting_member_page->disconnect(this);
}

// Has to run before status changes and removeClientBind: menu_ and set_host_action_ start out null
// and are used there without a check.
void MainMeetingRightViewUI::setupUi(VariantPtr /*value*/) {
  setFixedWidth(MemberRow::kSize.width());
  if (parentWidget() && parentWidget()->layout()) parentWidget()->layout()->addWidget(this);
  showMemberCounts();
  setupMenu();

  connect(form_.button_invite, &QPushButton::clicked, this, &Panel::slotInviteClick);
  connect(form_.button_sort, &QPushButton::clicked, this, &Panel::slotClickSort);
  connect(form_.button_video_all, &QPushButton::clicked, this, &Panel::slotClickVideoOpen);
  connect(form_.button_mute_all, &QPushButton::clicked, this, &Panel::slotClickMircoClose);
  connect(form_.button_call_all, &QPushButton::clicked, this, &Panel::slotClickCalling);

  form_.list_in_meeting->installEventFilter(this);
  connect(form_.list_in_meeting, &QListWidget::itemSelectionChanged, this, &Panel::slotItemSelectionChanged);
  // The signal's index is dropped; updateBottomBar reads the current tab itself, so it can also be
  // called when the role changes.
  connect(form_.tab_meeting_member_page, &QTabWidget::currentChanged, this, &Panel::updateBottomBar);
  // Only the first timer fires once; refresh_timer_ keeps repeating. Both end in the same slot.
  first_refresh_timer_.setSingleShot(true);
  for (QTimer* timer : {&first_refresh_timer_, &refresh_timer_}) {
    connect(timer, &QTimer::timeout, this, &Panel::slotOnMeetingRefreshTimeOut);
  }
}

// getMaster comes before setCanInvite, which reads is_master_. In the other order the invite
// button would follow the previous role.
void MainMeetingRightViewUI::showMeetingInfo(const VariantPtr& info) {
  getMaster(info);
  setCanInvite(info);
  setMeetingType(info);
  setTabSelect(info);
}

void MainMeetingRightViewUI::setMeetingType(const VariantPtr& info) {
  speaker_mode_ = NumberOf(info, "meeting_type") == kSpeakerMeetingType;
}

void MainMeetingRightViewUI::setTabSelect(const VariantPtr& info) {
  const bool from_group_chat = FlagOf(info, "b_start_from_group_chat");
  form_.tab_meeting_member_page->setCurrentIndex(from_group_chat ? kJoinedTab : kAbsentTab);
}

// Without the sort button beside it, the invite button widens from 146 to 295 px to fill the row.
// For a non-host the function ends at hideApplyListTab and leaves the enabled state of the invite
// button to setCanInvite.
void MainMeetingRightViewUI::getMaster(const VariantPtr& role) {
  is_master_ = FlagOf(role, "b_master");
  updateBottomBar();
  form_.button_sort->setVisible(is_master_);
  form_.button_invite->setFixedWidth(is_master_ ? 146 : 295);
  Restyle(form_.button_invite, is_master_ ? "button_text_invite" : "button_text_invite_1");
  // The role can also be taken away from outside, and applications are the host's to decide.
  if (!is_master_) return hideApplyListTab();
  form_.button_invite->setEnabled(true);
  for (ListItemOffline* row : absent_rows_.shown()) row->SetCallEnable(true);
}

// The host may invite whatever can_invite says: with is_master_ true and can_invite false the
// button stays enabled.
void MainMeetingRightViewUI::setCanInvite(const VariantPtr& right) {
  form_.button_invite->setEnabled(is_master_ || FlagOf(right, "can_invite"));
}

void MainMeetingRightViewUI::updateBottomBar() {
  form_.fr_bottom->setVisible(is_master_ && form_.tab_meeting_member_page->currentIndex() != kApplyTab);
}

void MainMeetingRightViewUI::meetingRecordStatusChange(const VariantPtr& status) {
  recording_ = FlagOf(status, "record_open");
  updateSetHostAction();
}

void MainMeetingRightViewUI::meetingLiveStatusChange(const VariantPtr& status) {
  live_ = FlagOf(status, "live_open");
  updateSetHostAction();
}

// Recording and live streaming each block handing over the host role, so both flags are kept. If
// both are on and live_open turns false, recording_ still holds the action disabled.
void MainMeetingRightViewUI::updateSetHostAction() { set_host_action_->setEnabled(!recording_ && !live_); }

// A count of 5 puts "(5)" directly after the localized title.
void MainMeetingRightViewUI::setTabCount(Tab tab, std::size_t count) {
  QTabWidget* tabs = form_.tab_meeting_member_page;
  const QString text = Localized(kTabKeys[tab]) + QString("(%1)").arg(count);
  // The tab bar lays all its tabs out again at every new text, even the same one.
  if (tabs->tabText(tab) != text) tabs->setTabText(tab, text);
}

// Two tabs are permanent, so a count of 3 means the apply tab is already there, while 2 >
// kApplyTab is false and lets it be added.
void MainMeetingRightViewUI::showApplyListTab() {
  QTabWidget* tabs = form_.tab_meeting_member_page;
  if (tabs->count() > kApplyTab) return;
  if (!apply_page_) {
    apply_list_ = new MeetingApplyListUI;
    apply_page_ = Ui_MainMettingRightFormUI::NewPage("widget_apply_container", apply_list_);
  }
  tabs->setStyleSheet(g_three_tab);
  // Appended behind the two permanent tabs, the page lands on index 2, which is kApplyTab. Its
  // title is empty until showApplyCount sets it in the next step.
  tabs->addTab(apply_page_, {});
  showApplyCount(apply_list_->GetShowItemNum());
}

// If the apply tab is the current one, Qt selects another, and currentChanged brings
// updateBottomBar up to date.
void MainMeetingRightViewUI::hideApplyListTab() {
  QTabWidget* tabs = form_.tab_meeting_member_page;
  if (tabs->count() <= kApplyTab) return;
  // The page stays a child of the tab widget.
  tabs->removeTab(kApplyTab);
  tabs->setStyleSheet(g_two_tab);
}

// While the apply tab is hidden, index 2 does not exist and Qt leaves the current tab as it is.
void MainMeetingRightViewUI::switchApplyListTab() {
  form_.tab_meeting_member_page->setCurrentIndex(kApplyTab);
}

// Harmless while the tab is hidden, since Qt ignores a new text for an index that does not exist.
void MainMeetingRightViewUI::showApplyCount(std::size_t count) { setTabCount(kApplyTab, count); }

// Before the tab has first been shown there is no list to fill, and the data is dropped. The count
// is read back from the list, because null pointers in the array get no row.
void MainMeetingRightViewUI::updateAppliedMemberList(const VariantPtr& list) {
  if (!apply_list_) return;
  apply_list_->UpdateApplyMemberList(ArrayOf(list, "applied_array"));
  showApplyCount(apply_list_->GetShowItemNum());
}

// Can only add the tab; taking it away is left to hideApplyListTab.
void MainMeetingRightViewUI::meetingApplyTalkStatusCheck(const VariantPtr& rule) {
  if (FlagOf(rule, "show_apply_talk_list") && FlagOf(rule, "is_master")) showApplyListTab();
}

// Starting a QTimer that is already running restarts it, so entering again does not double the
// polls.
void MainMeetingRightViewUI::enterRoomSuccess(const VariantPtr& /*unused*/) {
  first_refresh_timer_.start(kFirstPollDelay);
  refresh_timer_.start(kPollInterval);
}

void MainMeetingRightViewUI::slotOnMeetingRefreshTimeOut() { notifyView(kPoll, MakeVariantMap()); }

// The fields are set before the refresh, so that rows redrawn by it can read the new values.
// b_refresh wins over b_update when both are set; with neither, the rows are left alone.
void MainMeetingRightViewUI::updateMeetingInfo(const VariantPtr& change) {
  setMeetingType(change);
  locked_user_id_ = TextOf(change, "lock_userid").toStdString();
  watched_user_id_ = TextOf(change, "watch_userid").toStdString();
  camera_available_ = FlagOf(change, "camera_enable");
  microphone_available_ = FlagOf(change, "audio_enable");
  if (FlagOf(change, "b_refresh")) {
    updateMeetingMemberList(change);
  } else if (FlagOf(change, "b_update")) {
    updateAllListItems();
  }
}

// The timers stop first, so that no further poll is sent from here. The open menu and pending
// questions refer to a member by id or by answer, so they are dropped before the lists are
// emptied.
void MainMeetingRightViewUI::removeClientBind(const VariantPtr& /*unused*/) {
  first_refresh_timer_.stop();
  refresh_timer_.stop();
  menu_->close();
  context_user_id_.clear();
  question_owner_ = std::make_unique<QObject>();
  updateMeetingMemberList(MakeVariantMap());
  updateAppliedMemberList(MakeVariantMap());
}

void MainMeetingRightViewUI::slotInviteClick() {
  if (const auto manager = MainMeetingManager::current()) manager->inviteMember();
}

void MainMeetingRightViewUI::slotClickSort() { notifyView(kSort, MakeVariantMap()); }

void MainMeetingRightViewUI::slotClickVideoOpen() {
  notifyView(kAllCameras, MakeVariantMap({{"video_open", true}}));
}

void MainMeetingRightViewUI::slotClickMircoClose() { window_link::NotifyWindow(window_event::kAskToMuteAll); }

void MainMeetingRightViewUI::slotClickCalling() { notifyView(kCallAll, MakeVariantMap()); }

}  // namespace client_mirel
