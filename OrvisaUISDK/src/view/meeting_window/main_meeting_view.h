#pragma once

#include <map>

#include "view/common/widget_view.h"
#include "view/meeting_window/main_meeting_view_ui.h"
#include "view/settings/device_settings_window.h"

namespace client_mirel {

/// The meeting window. It is created hidden, which starts the join, and passes the events of
/// `window_event` between its children.
class MainMeetingView : public WidgetView<MainMeetingViewUI> {
 public:
  using View::create;
  using View::show;
  void create(VariantPtr value) override;
  void bind(std::shared_ptr<ViewModel> model) override;
  void show() override;
  void dispose() override;
  void notify(ViewEventCode code, VariantPtr value) override;
  void toast(VariantPtr value) override;
  View* getChild(const std::string& name) override;
  std::vector<std::string> getChildNames() override;
  QWidget* getChildContainer(const std::string& name) override;

 private:
  void createChildren(const VariantPtr& value);
  void notifyChild(const char* name, ViewEventCode code, const VariantPtr& value = nullptr);
  void toastOfKey(const char* key);
  void setSharing(bool sharing);
  void setGridVisible(bool visible);
  void showLiveStatus(const VariantPtr& status);
  void showLiveOutline(bool shown);
  void showLiveRange(const VariantPtr& range);
  void muteAll(const VariantPtr& choice);
  void openSettings(const VariantPtr& publisher);
  void removeClientBind();

  // In main_meeting_view_prompts.cpp.
  void askToLeave();
  void leave();
  void endForEveryone();
  void showEnd(const char* text_key);
  void closeAfter(std::chrono::milliseconds delay);
  void askToMuteAll();
  void askToShare(const VariantPtr& check);
  void askToOpenCamera(const VariantPtr& request);
  void withdrawCameraQuestion();

  std::map<std::string, std::shared_ptr<BaseQtView>> children_;
  QPointer<DeviceSettingsWindow> settings_;
  bool shown_once_ = false;
  /// The user is leaving or the meeting is over: no more questions.
  bool ending_ = false;
  bool closing_ = false;
  /// Alive while the message box, which all questions share, asks about the camera.
  std::weak_ptr<void> camera_question_;
};

}  // namespace client_mirel
