#include "meeting_application/screen_router.h"

#include <glog/logging.h>

#include <initializer_list>

#include "base_view/base_router.h"

namespace client_mirel {
namespace {

using namespace route;
using namespace router_event;

constexpr const char* kDialogs[] = {kReserveDialog,  kPrepareDialog,  kInvitationDialog, kMessageBox,
                                    kLiveMessageBox, kMuteMessageBox, kVoipCalleeDialog, kVoipFailedDialog};
constexpr const char* kWindows[] = {kVoipCaller, kLoading, kMeeting, kLive, kVoipMain};
constexpr const char* kScreensThatKeepUiAlive[] = {kReserveDialog, kPrepareDialog,    kInvitationDialog,
                                                   kLive,          kMeeting,          kVoipMain,
                                                   kVoipCaller,    kVoipCalleeDialog, kVoipFailedDialog};

ViewController* Window(const std::string& name) {
  return ViewRouter::Instance().getObject(name, name, false);
}

View* WindowView(const std::string& name) {
  const ViewController* window = Window(name);
  return window ? window->getView() : nullptr;
}

void CreateWindow(const std::string& name, const VariantPtr& data = nullptr) {
  ViewController* window = ViewRouter::Instance().getObject(name, name, true);
  LOG_IF(ERROR, !window) << "no screen for route " << name;
  if (window) window->create(data);
}

void OnWindow(const std::string& name, void (ViewController::*operation)()) {
  if (ViewController* window = Window(name)) (window->*operation)();
}

void OpenWindow(const std::string& name, const VariantPtr& data = nullptr) {
  CreateWindow(name, data);
  OnWindow(name, &ViewController::show);
}

void DisposeWindow(const std::string& name) { OnWindow(name, &ViewController::dispose); }

std::shared_ptr<DialogView> Dialog(const std::string& name) {
  return DialogContainer::Instance().findObject(name);
}

void OpenDialog(const std::string& name, void (DialogView::*open)(VariantPtr, DialogResultHandler),
                const VariantPtr& data, DialogResultHandler handler) {
  DialogContainer::Instance().getObject(name, name, true);
  const std::shared_ptr<DialogView> dialog = Dialog(name);
  LOG_IF(ERROR, !dialog) << "no dialog for route " << name;
  if (dialog) ((*dialog).*open)(data, std::move(handler));
}

void Notify(const std::string& name, int code, const VariantPtr& value = nullptr) {
  if (ViewController* window = Window(name)) window->notify(code, value);
  if (const auto dialog = Dialog(name)) dialog->notify(code, value);
}

void RemoveDialog(const std::string& name, int farewell_code) {
  // Taken out first, so that a dialog which asks for its own removal meanwhile is told only once.
  if (const auto dialog = DialogContainer::Instance().removeObject(name)) {
    dialog->notify(farewell_code, nullptr);
  }
}

void DisposeDialog(const std::string& name) {
  const bool of_call = name == kVoipCalleeDialog || name == kVoipFailedDialog;
  RemoveDialog(name, of_call ? kDisposeCallDialog : kDisposeDialog);
}

bool IsOpen(const std::string& name) {
  // Closing the live window only hides it.
  if (View* view = WindowView(name)) return name != kLive || view->isVisible();
  return Dialog(name) != nullptr;
}

struct ScreenKind {
  const char* name;
  OpenScreenKind kind;
};

OpenScreenKind FirstOpen(std::initializer_list<ScreenKind> screens) {
  for (const ScreenKind& screen : screens) {
    if (IsOpen(screen.name)) return screen.kind;
  }
  return kNoOpenScreen;
}

}  // namespace

void ScreenRouter::showLoadingPage() {
  disposeVideoConfPrepareDialog();
  disposeNotifyVideoConfPrepareDialog();
  OpenWindow(kLoading);
}

void ScreenRouter::createMainView() { CreateWindow(kMeeting); }

void ScreenRouter::showMainView() {
  DisposeWindow(kLoading);
  OnWindow(kMeeting, &ViewController::show);
}

void ScreenRouter::disposeMainView() {
  DisposeWindow(kLoading);
  DisposeWindow(kMeeting);
}

void ScreenRouter::showLiveVisiableRange(const VariantPtr& range) {
  Notify(kMeeting, kLiveVisiableRange, range);
}

void ScreenRouter::showLiveView(void* window_id) {
  const VariantPtr player = MakeVariant(window_id);
  Notify(kLive, kReloadLive, player);
  OpenWindow(kLive, player);
}

void ScreenRouter::hideLiveView() { OnWindow(kLive, &ViewController::hide); }

void ScreenRouter::disposeLiveView() { DisposeWindow(kLive); }

void ScreenRouter::showVideoConfPrepareDialog(const VariantPtr& data, DialogResultHandler handler) {
  OpenDialog(kPrepareDialog, &DialogView::showDialog, data, std::move(handler));
}

void ScreenRouter::showNotifyVideoConfPrepareDialog(const VariantPtr& data, DialogResultHandler handler) {
  OpenDialog(kInvitationDialog, &DialogView::showDialog, data, std::move(handler));
}

void ScreenRouter::disposeVideoConfPrepareDialog() { DisposeDialog(kPrepareDialog); }

void ScreenRouter::disposeNotifyVideoConfPrepareDialog() { DisposeDialog(kInvitationDialog); }

void ScreenRouter::closeSelfVideoConfPrepareDialog() { RemoveDialog(kPrepareDialog, kCloseSelf); }

void ScreenRouter::closeSelfNotifyVideoConfPrepareDialog() { RemoveDialog(kInvitationDialog, kCloseSelf); }

void ScreenRouter::updateVideoConfPrepareHeadImage(const VariantPtr& image) {
  for (const char* name : {kPrepareDialog, kInvitationDialog}) Notify(name, kHeadImage, image);
}

bool ScreenRouter::hasVideoConfPrepareDialog() const { return IsOpen(kPrepareDialog); }

bool ScreenRouter::hasNotifyVideoConfPrepareDialog() const { return IsOpen(kInvitationDialog); }

void ScreenRouter::showVideoReserveStartDialog(const VariantPtr& data) {
  OpenDialog(kReserveDialog, &DialogView::showDialog, data, nullptr);
}

void ScreenRouter::disposeVideoReserveStartDialog() { DisposeDialog(kReserveDialog); }

void ScreenRouter::showMessageBoxDialog(const VariantPtr& data, DialogResultHandler handler) {
  OpenDialog(kMessageBox, &DialogView::doModal, data, std::move(handler));
}

void ScreenRouter::showLiveMessageBoxDialog(const VariantPtr& data, DialogResultHandler handler) {
  OpenDialog(kLiveMessageBox, &DialogView::doModal, data, std::move(handler));
}

void ScreenRouter::showMuteMessageBoxDialog(const VariantPtr& data, DialogResultHandler handler) {
  OpenDialog(kMuteMessageBox, &DialogView::doModal, data, std::move(handler));
}

void ScreenRouter::disposeMessageBoxDialog() { DisposeDialog(kMessageBox); }

void ScreenRouter::disposeLiveMessageBoxDialog() { DisposeDialog(kLiveMessageBox); }

void ScreenRouter::disposeMuteMessageBoxDialog() { DisposeDialog(kMuteMessageBox); }

void ScreenRouter::showVoipCallerDialog(const VariantPtr& data) { OpenWindow(kVoipCaller, data); }

void ScreenRouter::hideVoipCallerDialog() { OnWindow(kVoipCaller, &ViewController::hide); }

void ScreenRouter::disposeVoipCallerDialog() { DisposeWindow(kVoipCaller); }

void ScreenRouter::showVoipCalleeDialog(const VariantPtr& data, DialogResultHandler handler) {
  OpenDialog(kVoipCalleeDialog, &DialogView::showDialog, data, std::move(handler));
}

void ScreenRouter::exitVoipCalleeDialog() { Notify(kVoipCalleeDialog, kExitCalleeDialog); }

void ScreenRouter::disposeVoipCalleeDialog() { DisposeDialog(kVoipCalleeDialog); }

bool ScreenRouter::hasVoipCalleeDialog() const { return IsOpen(kVoipCalleeDialog); }

void ScreenRouter::showVoipCallerFailedDiag(const VariantPtr& data, DialogResultHandler handler) {
  OpenDialog(kVoipFailedDialog, &DialogView::showDialog, data, std::move(handler));
}

void ScreenRouter::disposeCallingFailedDiag() { DisposeDialog(kVoipFailedDialog); }

void ScreenRouter::updateVoipDialogHeadImage(const VariantPtr& image) {
  for (const char* name : {kVoipCalleeDialog, kVoipCaller, kVoipFailedDialog}) {
    Notify(name, kHeadImage, image);
  }
}

void ScreenRouter::showVoipMainDialog() { OpenWindow(kVoipMain); }

void ScreenRouter::disposeVoipMainDialog() {
  DisposeWindow(kVoipMain);
  LOG(INFO) << "voip main diag dispose";
}

void ScreenRouter::peerCancelCalling() { Notify(kVoipMain, kPeerCancelled); }

void ScreenRouter::updateCallerStatus(const VariantPtr& status) { Notify(kVoipMain, kCallerStatus, status); }

OpenScreenKind ScreenRouter::hasInMainView() const {
  return FirstOpen({{kMeeting, kOpenMeetingWindow},
                    {kVoipMain, kOpenCallWindow},
                    {kVoipCaller, kOpenRingingCall},
                    {kVoipCalleeDialog, kOpenRingingCall}});
}

OpenScreenKind ScreenRouter::hasInVoipView() const { return FirstOpen({{kMeeting, kOpenMeetingWindow}}); }

OpenScreenKind ScreenRouter::hasInLiveView() const { return FirstOpen({{kLive, kOpenLiveWindow}}); }

OpenScreenKind ScreenRouter::hasInCallingView() const {
  return FirstOpen({{kVoipCaller, kOpenRingingCall},
                    {kVoipCalleeDialog, kOpenRingingCall},
                    {kVoipMain, kOpenCallWindow},
                    {kMeeting, kOpenMeetingWindow},
                    {kPrepareDialog, kOpenPrepareDialog},
                    {kInvitationDialog, kOpenInvitationDialog}});
}

bool ScreenRouter::checkCloseOtherViewExist(const std::string& route_name) const {
  LOG(INFO) << "check other view exist:" << route_name;
  for (const char* name : kScreensThatKeepUiAlive) {
    if (name != route_name && IsOpen(name)) return true;
  }
  LOG(INFO) << "check other view exist:" << route_name << " return false";
  return false;
}

void ScreenRouter::removeScreen(const std::string& route_name) {
  if (route_name == kLive) {
    hideLiveView();
  } else if (route_name == kMeeting) {
    disposeMainView();
  } else if (route_name == kVoipMain) {
    disposeVoipMainDialog();
  } else {
    DisposeWindow(route_name);
    DisposeDialog(route_name);
  }
}

void ScreenRouter::disposeAllScreens() {
  for (const char* name : kDialogs) DisposeDialog(name);
  for (const char* name : kWindows) DisposeWindow(name);
}

}  // namespace client_mirel
