/*
 * Runs the meeting window: it creates the children, turns model properties into calls on the
 * window, and routes events between window, children and model. Model changes arrive through the
 * observers set in bind, while user events arrive in notify, which either sends an action or
 * passes the event to a child. Children do not address each other here; this view looks them up by
 * name in children_. Once ending_ is set, no new question or settings window opens. The observers
 * use widget_ unchecked, so the window has to be adopted before the model is bound.
 */
#include "view/meeting_window/main_meeting_view.h"

#include "MessageNotification/message_node.h"
#include "manager/meeting_config_keys.h"
#include "meeting_application/meeting_application.h"
#include "view/common/payload_reader.h"
#include "view/controls/control_events.h"
#include "view/meeting_window/child_view_factory.h"
#include "view/meeting_window/meeting_footer.h"
#include "view/meeting_window/window_events.h"
#include "view/view_model/property_keys.h"
#include "view/view_model/view_model_actions.h"

namespace client_mirel {
namespace {

// Rows are created from top to bottom, and that order also stacks the video layers: each goes
// directly under the footer, so kShare lies over kCenter and kLiveShadow over both.
constexpr struct {
  const char* name;
  bool shown;
  bool video_layer;
} kChildren[] = {
    {child_view::kCenter, true, true},       {child_view::kShare, false, true},
    {child_view::kLiveShadow, false, true},  {child_view::kToolBar, true, false},
    {child_view::kToolPanel, false, false},  {child_view::kRight, true, false},
    {child_view::kThirdParty, false, false},
};

/// Events that only become an action, with their payload.
constexpr std::pair<ViewEventCode, ViewModelActionId> kActions[] = {
    {window_event::kPoll, main_action::kMeetingUpdate},
    {window_event::kTurnPage, main_action::kPageChangeMeetingClients},
    {window_event::kSoundChecked, main_action::kDoSoundChecked},
    {window_event::kShareTileClicked, main_action::kSmallItemClickShowBigScreen},
};

// Codes without a case of their own get the general failure text: 6 says that the room is full, 7
// only that the meeting failed.
const char* LeaveTextKey(std::int64_t leave_code) {
  switch (leave_code) {
    case 1:
      return "meeting_end_joined_elsewhere";
    case 2:
    case 3:
      return "meeting_end_network_lost";
    case 6:
      return "meeting_end_room_full";
    case 15:
      return "meeting_end_finished";
    default:
      return "meeting_end_failed";
  }
}

}  // namespace

void MainMeetingView::create(VariantPtr value) {
  adopt(new MainMeetingViewUI, value);
  // The children come before the model, so a property that reports early already finds them in
  // children_.
  createChildren(value);
  bindModel("MainMeetingViewModel");
  activate();
  sendAction(main_action::kInitMeetingInfo, MakeVariantMap());
  sendAction(main_action::kJoinMeeting, MakeVariantMap());
  sendAction(main_action::kReportDAU, MakeVariantMap({{"scene_key", "Page_Meeting_In_Meeting"}}));
}

// The children hold this view only weakly while children_ holds them strongly, so there is no
// ownership cycle. Calling weak_from_this needs this view to be owned by a shared_ptr already.
void MainMeetingView::createChildren(const VariantPtr& value) {
  const ChildViewFactory factory;
  for (const auto& row : kChildren) {
    const std::shared_ptr<BaseQtView> child = factory.createObject(row.name);
    if (!child) continue;
    // Stored before create runs, so a lookup by name during the child's own creation succeeds.
    children_[row.name] = child;
    child->create(weak_from_this(), value);
    // The widget is asked for only after create, and the layer gets its size from the window's
    // next arrangement of the centre.
    if (row.video_layer) widget_->addVideoLayer(child->getWidget());
    row.shown ? child->show() : child->hide();
  }
}

void MainMeetingView::bind(std::shared_ptr<ViewModel> model) {
  using namespace property;
  using Value = const VariantPtr&;
  View::bind(std::move(model));
  observe(kInitMeetingInfo, [this](Value info) { widget_->showMeetingInfo(info); });
  observe(kEnterRoomSuccess, [this](Value) { widget_->startPolling(); });
  observe(kDeviceChange, [this](Value) {
    if (settings_) settings_->refillDevices();
  });
  observe(kDeviceMeetingPublisher, [this](Value publisher) { openSettings(publisher); });
  observe(kGetMaster, [this](Value master) {
    widget_->setMaster(master);
    notifyChild(child_view::kCenter, grid_event::kHostChanged, master);
    // Losing the host role takes the outline down at once. Gaining it does not raise the outline
    // here; that waits for the next live status.
    if (!widget_->userIsHost()) showLiveOutline(false);
  });
  observe(kTalkingState, [this](Value state) { widget_->setTalkingName(TextOf(state, "talking_name")); });
  observe(kAppStopShare, [this](Value) { widget_->setSharing(false); });
  // Several of these end reports may arrive for one meeting. Each shows its text, but closeAfter
  // schedules the closing just once.
  observe(kUserRemoved, [this](Value) { showEnd("meeting_end_removed"); });
  observe(kMeetingFinished, [this](Value) { showEnd("meeting_end_finished"); });
  observe(kMeetingToast, [this](Value message) { toast(message); });
  observe(kOpenCamera, [this](Value request) { askToOpenCamera(request); });
  observe(kUpdateMeetingInfo, [this](Value pages) {
    widget_->footer().showPages(static_cast<int>(NumberOf(pages, "current_page")),
                                static_cast<int>(NumberOf(pages, "total_page")));
  });
  observe(kLeaveRoomReason, [this](Value reason) { showEnd(LeaveTextKey(NumberOf(reason, "leave_code"))); });
  observe(kLiveNum, [this](Value audience) { widget_->setAudience(TextOf(audience, "live_num")); });
  observe(kLiveOpenStatus, [this](Value status) { showLiveStatus(status); });
  observe(kRemoveClientBind, [this](Value) { removeClientBind(); });
  observe(kCheckShareOpened, [this](Value check) { askToShare(check); });
  observe(kMeetingRecordStatus, [this](Value status) { widget_->setMeetingRecordStatus(status); });
}

void MainMeetingView::show() {
  if (!widget_) return;
  widget_->showOver(nullptr);
  // The exchange returns the old value, so the two entry actions go out with the first show, and
  // later calls merely bring the window up again.
  if (std::exchange(shown_once_, true)) return;
  sendAction(main_action::kEnterSuccess);
  sendAction(main_action::kMeetingInitToast);
}

// The order matters: removeClientBind uses widget_ unchecked, so it precedes the base class's
// dispose, and the children are disposed while the window they were built into is still there.
void MainMeetingView::dispose() {
  if (!widget_) return;
  removeClientBind();
  for (const auto& [name, child] : children_) child->dispose();
  children_.clear();
  WidgetView::dispose();
}

// Last step of a round trip: kOpenSettings asks the model for the publisher, and its answer leads
// here. The meeting may have ended in between, hence the test of ending_.
void MainMeetingView::openSettings(const VariantPtr& publisher) {
  if (ending_) return;
  // A window still on screen is kept and only raised, while a hidden or deleted one is replaced by
  // a new one filled from the current publisher.
  if (!settings_ || settings_->isHidden()) {
    settings_ = new DeviceSettingsWindow(widget_);
    settings_->createQt(weak_from_this(), publisher);
  }
  settings_->showOver(widget_);
}

// Stops everything that could still ask or poll, without closing the window itself. The flag is
// set first, so nothing triggered by the steps below can open another question.
void MainMeetingView::removeClientBind() {
  ending_ = true;
  widget_->stopPolling();
  if (settings_) settings_->dismiss();
  MeetingApplication::Instance().disposeMessageBoxDialog();
  MeetingApplication::Instance().disposeMuteMessageBoxDialog();
}

void MainMeetingView::notify(ViewEventCode code, VariantPtr value) {
  using namespace window_event;
  if (!widget_) return;
  // The table is searched before the switch, so a case for an event listed in kActions would never
  // be reached.
  for (const auto& [event, action] : kActions) {
    if (event == code) return sendAction(action, value);
  }
  switch (code) {
    case view_event::kToast:
      return toast(value);
    case view_event::kClose:
    case kAskToLeave:
      return askToLeave();
    case kShare:
      // Stopping is shown at once, but starting is not: with open_share true only the action goes
      // out, and the sharing bar appears when askToShare goes ahead.
      if (!FlagOf(value, "open_share")) setSharing(false);
      return sendAction(main_action::kMeetingToolShare, value);
    case kSpeakingForbidden:
      return toastOfKey("meeting_host_open_all_no_speak");
    case kMicrophoneDenied:
      return toastOfKey("meeting_microphone_denied_by_system");
    case kShowAudience:
      return widget_->setLiveOpen(FlagOf(value, "open_live"));
    case kAskToMuteAll:
      return askToMuteAll();
    case kMuteAll:
      return muteAll(value);
    case kRecording:
      return widget_->setMeetingRecordStatus(value);
    case router_event::kLiveVisiableRange:
      return showLiveRange(value);
    case kShowApplyToast:
      return widget_->showTalkApplyToast(TextOf(value, "apply_user_name"),
                                         NumberOf(value, "apply_user_count"));
    case kHideApplyToast:
      return widget_->hideTalkApplyToast();
    case kShowMemberList:
      return widget_->showMemberList();
    case kAreaResized:
      // The tool bar learns the new size before the model is told to update the grid.
      notifyChild(child_view::kToolBar, toolbar_event::kAreaResized, value);
      return sendAction(main_action::kUpdateResizeGrid);
    case kMouseMoved:
      notifyChild(child_view::kToolBar, toolbar_event::kMouseMoved);
      notifyChild(child_view::kToolPanel, tool_panel_event::kMouseMoved);
      return notifyChild(child_view::kThirdParty, apps_event::kMouseMoved);
    case kOpenApps:
      return notifyChild(child_view::kThirdParty, apps_event::kOpen, value);
    case kOpenSettings:
      OVMessageNode::getInstance()->ActionLog("hub-setting-button");
      return sendAction(main_action::kGetMeetingPublisher);
    case kMirrorChanged:
      return notifyChild(child_view::kCenter, grid_event::kMirrorChanged);
    case kShareViewShown:
      // The shared picture and the grid exclude each other: shown true hides the grid, shown false
      // brings it back.
      return setGridVisible(!FlagOf(value, "shown"));
    case kMinimised:
      notifyChild(child_view::kToolPanel, tool_panel_event::kWindowMinimised);
      return notifyChild(child_view::kThirdParty, apps_event::kWindowMinimised);
  }
}

void MainMeetingView::toast(VariantPtr value) {
  if (widget_) widget_->showToast(value);
}

// Wraps a local text in the same kind of map that toasts from the model arrive in, so both take
// one path to the window.
void MainMeetingView::toastOfKey(const char* key) {
  toast(MakeVariantMap({{"messageType", true}, {"message", LocalizedUtf8(key)}}));
}

// Updates the window's sharing bar and the tool bar's share state together, so that the two do not
// contradict each other.
void MainMeetingView::setSharing(bool sharing) {
  widget_->setSharing(sharing);
  notifyChild(child_view::kToolBar, toolbar_event::kShareState, MakeVariantMap({{"open_share", sharing}}));
}

void MainMeetingView::setGridVisible(bool visible) {
  widget_->footer().setGridVisible(visible);
  // The widget is looked up on each call, and without a centre child only the footer changes.
  if (QWidget* grid = getChildWidget(child_view::kCenter)) grid->setVisible(visible);
}

// The audience mark follows live_open for everyone, the outline only for the host: a member in an
// open broadcast sees the mark but no outline.
void MainMeetingView::showLiveStatus(const VariantPtr& status) {
  const bool open = FlagOf(status, "live_open");
  widget_->setLiveOpen(open);
  // The tool panel raises the outline before it knows whether the broadcast will start.
  showLiveOutline(open && widget_->userIsHost());
}

void MainMeetingView::showLiveOutline(bool shown) {
  notifyChild(child_view::kLiveShadow, live_shadow_event::kShow, MakeVariantMap({{"open_live", shown}}));
}

void MainMeetingView::showLiveRange(const VariantPtr& range) {
  notifyChild(child_view::kToolBar, toolbar_event::kMouseMoved);
  notifyChild(child_view::kToolPanel, tool_panel_event::kLiveRange, range);
}

// Reached from the kMuteAll event and from a confirmed question alike. The policy goes to the
// model, and the whole choice to both panels; every policy other than kPolicyApply hides the apply
// tab.
void MainMeetingView::muteAll(const VariantPtr& choice) {
  const std::string policy = TextOf(choice, "cancel_mute").toStdString();
  // Despite its name, "micro_mute" says whether the microphones stay open.
  sendAction(main_action::kAllMembersMicroMute,
             MakeVariantMap({{"micro_mute", false}, {"cancel_mute", policy}}));
  notifyChild(child_view::kToolPanel, tool_panel_event::kMuteAllChosen, choice);
  notifyChild(child_view::kRight,
              policy == MeetingConfigKeys::kPolicyApply ? member_panel_event::kShowApplyTab
                                                        : member_panel_event::kHideApplyTab,
              choice);
}

// An absent child is skipped silently. The temporary shared pointer keeps the child alive until
// its notify returns, even if children_ is cleared meanwhile.
void MainMeetingView::notifyChild(const char* name, ViewEventCode code, const VariantPtr& value) {
  if (View* child = getChild(name)) child->shared_from_this()->notify(code, value);
}

// The pointer is borrowed from children_ and must not be kept beyond dispose, which empties the
// map.
View* MainMeetingView::getChild(const std::string& name) {
  const auto child = children_.find(name);
  return child == children_.end() ? nullptr : child->second.get();
}

// Names come in the map's sorted order, not in creation order, and leave out children the factory
// could not make.
std::vector<std::string> MainMeetingView::getChildNames() {
  std::vector<std::string> names;
  for (const auto& [name, child] : children_) names.push_back(name);
  return names;
}

QWidget* MainMeetingView::getChildContainer(const std::string& name) {
  return widget_ ? widget_->getChildContainer(name) : nullptr;
}

}  // namespace client_mirel
