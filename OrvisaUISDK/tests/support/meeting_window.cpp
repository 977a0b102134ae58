/*
 * Drives the SDK's real UI on the test's own thread and waits by polling conditions while events
 * run. The base constructor opens the UI with a string table and a recording host, so a derived
 * fixture's body starts with the UI already open. The meeting fixture then fills in `gui_`,
 * `config_` and `members_`, which `OpenWindow` and the later helpers read at the time of their
 * call. Teardown runs the other way: the UI quits first, then the facade is destroyed.
 */
#include "support/meeting_window.h"

#include <fcntl.h>
#include <unistd.h>

#include <QLabel>
#include <QTest>
#include <iostream>
#include <stdexcept>

#include "ConferenceManager/conference_service.h"
#include "facade/ui_runtime.h"
#include "manager/main_meeting_manager.h"
#include "meeting_application/meeting_application.h"
#include "meeting_application/ui_session.h"
#include "testing/paths.h"

namespace test_support {
namespace {

using OVUISDK::OVUISDKMeetingMainWindow;

// Throws instead of returning a flag, so that `Window` and `FindWidget` can hand out references
// without a null case.
template <class Condition>
void Await(const QString& what, Condition condition) {
  if (!ProcessEventsUntil(condition)) throw std::runtime_error("waited in vain for " + what.toStdString());
}

/// Sends standard output nowhere while it lives. The string table is echoed there as it loads, and a failing
/// test's output would begin with pages of it.
class MutedOutput {
 public:
  MutedOutput() : saved_(::dup(STDOUT_FILENO)) {
    // Text buffered before the switch still belongs to the real output.
    std::cout.flush();
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Without a saved descriptor the output could not be restored, so it is then left as it is.
    if (saved_ >= 0 && nowhere >= 0) ::dup2(nowhere, STDOUT_FILENO);
    // Standard output holds its own duplicate by now.
    if (nowhere >= 0) ::close(nowhere);
  }
  ~MutedOutput() {
    // Flushed while the output is still muted; otherwise the buffered text would appear once it is
    // restored.
    std::cout.flush();
    if (saved_ < 0) return;
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
  }
  MutedOutput(const MutedOutput&) = delete;
  MutedOutput& operator=(const MutedOutput&) = delete;

 private:
  const int saved_;
};

// Hidden widgets may share the name, so visibility decides; with several visible ones the first in
// the list wins.
QWidget* FirstVisible(const QList<QWidget*>& widgets, const QString& name) {
  for (QWidget* widget : widgets) {
    if (widget->objectName() == name && widget->isVisible()) return widget;
  }
  return nullptr;
}

}  // namespace

// The argument goes before the environment variable, and "en" applies only when that is unset.
// With "zh", `OpenUi` loads standins/host/strings/zh.json.
SdkFixture::SdkFixture(const std::string& language)
    : language_(language.empty() ? qEnvironmentVariable("SARVANE_TEST_LANGUAGE", "en").toStdString()
                                 : language) {
  GlobalData::RENDERMODE = 1;
  // A test may close the last window and go on using the application.
  QApplication::setQuitOnLastWindowClosed(false);
  // Members are initialised before this body, so HOME already points into `folder_` when the UI
  // starts.
  OpenUi();
}

SdkFixture::~SdkFixture() {
  Quit();
  OVUISDKMeetingMainWindow::Destroy();
}

OVUISDKMeetingMainWindow& SdkFixture::sdk() { return *OVUISDKMeetingMainWindow::MeetingInstance(&host_); }

// `host_` stays the same, so the lines it recorded before the reopening are kept.
void SdkFixture::ReopenUi() {
  Quit();
  OVUISDKMeetingMainWindow::Destroy();
  OpenUi();
}

void SdkFixture::OpenUi() {
  const MutedOutput muted;
  OVUISDK::OpenUi(&host_, SourcePath("standins/host/strings/" + language_ + ".json"), folder_.path().value());
}

void SdkFixture::Quit() {
  // Asks the session first, as a test may have ended the UI itself and the destructors call this
  // again.
  if (client_mirel::ui_session::IsOpen()) client_mirel::MeetingApplication::Instance().quit();
  // Runs even when no session is open, to carry out deletions still queued.
  ProcessEvents();
}

bool SdkFixture::IsOpen(const QString& window_name) {
  return FirstVisible(QApplication::topLevelWidgets(), window_name) != nullptr;
}

QWidget& SdkFixture::Window(const QString& name) {
  // No events run between the end of this wait and the lookup below, so the widget found is still
  // there.
  Await(name, [&] { return IsOpen(name); });
  return *FirstVisible(QApplication::topLevelWidgets(), name);
}

QWidget& SdkFixture::FindWidget(const QWidget& root, const QString& name) {
  // Every poll runs events, deferred deletions included, which may destroy `root`. The pointer
  // then turns null, the condition stays false, and the wait ends in an exception instead of a
  // search in a deleted widget.
  const QPointer<const QWidget> alive(&root);
  QWidget* found = nullptr;
  Await(name, [&] { return alive && (found = FirstVisible(root.findChildren<QWidget*>(name), name)); });
  return *found;
}

void SdkFixture::Click(const QWidget& root, const QString& name) {
  // Held weakly for the same reason: the button may be deleted while the wait for it to be enabled
  // runs events.
  const QPointer<QWidget> button = &FindWidget(root, name);
  Await(name + " to be enabled", [&] { return button && button->isEnabled(); });
  // Near the left edge, where a wide check box has its indicator.
  QTest::mouseClick(button, Qt::LeftButton, {}, {std::min(button->width() / 2, 12), button->height() / 2});
}

// Looks once, without waiting; wrap it in `ProcessEventsUntil` for a text that is still to come.
bool SdkFixture::Shows(const QWidget& root, const QString& text) {
  const QList<QLabel*> labels = root.findChildren<QLabel*>();
  return std::any_of(labels.begin(), labels.end(),
                     [&](const QLabel* label) { return label->isVisible() && label->text().contains(text); });
}

// Lets a test expect a string by its key, so that it holds in each language.
QString SdkFixture::Text(const char* key) {
  return client_mirel::MeetingApplication::Instance().getLocalizedQString(key);
}

// A matching call recorded earlier ends the wait at once. To wait for a new one, call
// `host_.Forget()` before the action that causes it.
void SdkFixture::WaitFor(const std::string& call_prefix) {
  Await(QString::fromStdString(call_prefix), [&] { return host_.Heard(call_prefix); });
}

void SdkFixture::Screenshot(QWidget& widget, const QString& name) const {
  // A new size reaches each outer layout one turn of the loop later.
  for (int depth = 0; depth < 5; ++depth) QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  // For example "lobby" in "zh" is saved as lobby_zh.png.
  SaveScreenshot(widget, name + '_' + QString::fromStdString(language_));
}

MeetingWindowFixture::MeetingWindowFixture(const std::string& language,
                                           const std::vector<std::string>& server_options)
    : SdkFixture(language), meeting_(server_options), config_(meeting_.Config("me")) {
  gui_.app_window_text = "Sarvane";
  gui_.meeting_topic = "Budget review";
  gui_.meeting_code = "482 913 605";
  config_.meeting_id = "17";
  config_.host_user_id = config_.user_id;
  // `ListMember` also makes the user the first entry of `members_`.
  config_.host_name = ListMember("me", "Morgan Ellis").display_name;
  // The answer is sent from inside the request's own callback. The comparison is exact because
  // that call has no arguments, so its line is the bare name.
  host_.on_call = [this](const std::string& call) {
    if (call == "OnRequestMemberList") SendMembers();
  };
}

// The conference service's threads must end before the servers do.
MeetingWindowFixture::~MeetingWindowFixture() { Quit(); }

QWidget& MeetingWindowFixture::OpenWindow() {
  // The room takes its id and host from `config_`, so change those before `OpenWindow`.
  CreateRoom();
  sdk().JoinMeeting(gui_, config_);
  WaitFor("OnMeetingWindowShown");
  // A shown window doesn't yet mean a joined user: the manager or the user's roster entry may
  // still be missing, and both count as not online.
  Await("the user to be online", [this] {
    const auto manager = client_mirel::MainMeetingManager::current();
    const OVFeedClient* own = manager ? manager->roster().getClientWithUserId(config_.user_id) : nullptr;
    return own && own->isOnline();
  });
  return window();
}

void MeetingWindowFixture::CreateRoom() {
  meeting_.Order("create_meeting", {{"meeting", config_.meeting_uuid}, {"master", config_.host_user_id}});
}

// Changes the local list only; the SDK learns of it through `SendMembers`. The reference points
// into a vector, so the next call may invalidate it: set further fields at once. Nothing filters
// duplicates, so listing a member twice gives two entries.
OVUISDK::OVUISDKMeetingMember& MeetingWindowFixture::ListMember(const std::string& member,
                                                                const std::string& name,
                                                                const std::string& status) {
  OVUISDK::OVUISDKMeetingMember& listed = members_.emplace_back();
  listed.user_id = "user-" + member;
  listed.member_uuid = member;
  listed.display_name = name;
  listed.accept_status = status;
  return listed;
}

void MeetingWindowFixture::AddSilentMember(const std::string& member, const std::string& name) {
  // Listed for the host and ordered from the server under the same user id: member "ann" is
  // "user-ann" in both.
  const nlohmann::json participant = {{"memberUUID", member}, {"empId", ListMember(member, name).user_id}};
  meeting_.Order("add_members",
                 {{"meeting", config_.meeting_uuid}, {"members", nlohmann::json::array({participant})}});
}

MeetingGuest& MeetingWindowFixture::AddGuest(const std::string& member, const std::string& name,
                                             const std::string& devices) {
  ListMember(member, name);
  // Guests are held by pointer, so the returned reference survives growth of the vector. Declared
  // after `meeting_`, they are destroyed before it.
  return *guests_.emplace_back(meeting_.AddGuest(member, devices));
}

// Sends the whole list each time, not just the changes.
void MeetingWindowFixture::SendMembers() { sdk().UpdateMembers(static_cast<int>(members_.size()), members_); }

void MeetingWindowFixture::Receive(const std::string& key, const std::string& value,
                                   const std::string& user_id) {
  sdk().UpdateMeetingConfig(user_id, key, value, gui_.meeting_code);
}

}  // namespace test_support
