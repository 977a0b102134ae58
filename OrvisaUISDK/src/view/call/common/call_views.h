/*
 * Ties the call widgets to the view system in two forms: a window view with one content view
 * inside, and a dialog view whose screen is the window itself. Neither makes a second widget while
 * it has one. On disposal both silence the screen through delayDispose first, then pass the window
 * to GiveWay, and only then let the base class dispose of the view.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base_view/view_helper.h"
#include "meeting_application/routes.h"
#include "view/call/common/call_window_succession.h"
#include "view/call/common/call_window_ui.h"
#include "view/common/child_view.h"
#include "view/view_model/property_keys.h"

namespace client_mirel {

/// The view of a `CallScreenUI` inside a call window.
template <class Widget>
class CallContentView : public ChildView<Widget> {
 public:
  Widget* screen() const { return this->widget_; }

  void dispose() override {
    if (screen()) screen()->delayDispose();
    ChildView<Widget>::dispose();
  }
  /// Silenced and forgotten, but left as it is for its window, which is going and deletes it.
  void disposeWithWindow() {
    if (screen()) screen()->delayDispose();
    // With the pointer cleared, a later dispose finds no screen to silence.
    this->widget_.clear();
    this->inactivate();
  }

 protected:
  void createScreen(const VariantPtr& value, const char* model_name) {
    this->createWidget(this->parentContainer(kCallContentContainer), value);
    this->createModel(model_name);
  }
};

/// A `CallWindowUI` with its one child, a `CallContentView`. It has no view model.
template <class Window, class Content>
class CallWindowView : public WidgetView<Window> {
 public:
  using View::create;
  using View::show;

  // The order counts: getChildContainer returns null until the window is adopted, and the content
  // has no screen for the window to adopt until its own create has run. The content gets a weak
  // reference to this view, so the two do not keep each other alive; the view must already be held
  // by a shared_ptr.
  void create(VariantPtr value) override {
    if (window()) return;
    this->adopt(new Window, value);
    content_ = std::make_shared<Content>();
    content_->create(this->weak_from_this(), value);
    window()->adopt(content_->screen());
    content_->show();
  }
  void show() override {
    if (window()) window()->present();
  }
  void dispose() override {
    // Moving the pointer out empties `content_` first, so during the teardown getChild returns
    // null and notifyContent drops its events.
    if (const auto content = std::move(content_)) content->disposeWithWindow();
    GiveWay(this->widget_);
    WidgetView<Window>::dispose();
  }
  // The name is listed even before create and after dispose, when this returns null.
  View* getChild(const std::string& name) override { return name == kChildName ? content_.get() : nullptr; }
  std::vector<std::string> getChildNames() override { return {kChildName}; }
  QWidget* getChildContainer(const std::string& name) override {
    return window() ? window()->getChildContainer(name) : nullptr;
  }

 protected:
  Window* window() const { return this->widget_; }

  void notifyContent(ViewEventCode code, const VariantPtr& value) {
    // The local copy keeps the content alive through notify, even if the event leads to dispose,
    // which empties `content_`.
    if (const auto content = content_) content->notify(code, value);
  }

 private:
  static constexpr char kChildName[] = "MainMeetingCenterView";

  std::shared_ptr<Content> content_;
};

/// The view of a `CallScreenUI` that is a window itself. Its outcome goes to the view model, never
/// to a result handler.
template <class Widget>
class CallDialogView : public WidgetOwner<Widget, BaseQtDialogView> {
 public:
  using View::show;

  void showDialog(VariantPtr record, DialogResultHandler /*handler*/) override {
    privateShow(record, Qt::NonModal);
  }
  void doModal(VariantPtr record, DialogResultHandler /*handler*/) override {
    privateShow(record, Qt::ApplicationModal);
  }
  void show() override {
    if (!screen()) return;
    moveToScreenCenter(screen());
    ArriveOnScreen(*screen());
    screen()->activateWindow();
  }
  // Closing does nothing here; the screen is taken away by dispose, which
  // router_event::kDisposeCallDialog also reaches.
  void close() override {}
  void dispose() override {
    if (screen()) screen()->delayDispose();
    GiveWay(this->widget_);
    WidgetOwner<Widget, BaseQtDialogView>::dispose();
  }
  void notify(ViewEventCode code, VariantPtr value) final {
    // Events without a screen are dropped here, so handleEvent is not called from here before
    // createScreen or after dispose.
    if (!screen()) return;
    if (code == router_event::kDisposeCallDialog) {
      dispose();
    } else if (code == router_event::kHeadImage) {
      screen()->setAvatarImagePath(value);
    } else {
      handleEvent(code, value);
    }
  }

 protected:
  virtual void handleEvent(ViewEventCode code, const VariantPtr& value) = 0;

  void createScreen(const VariantPtr& value, const char* model_name) {
    if (screen()) return;
    this->adopt(new Widget, value);
    this->bindModel(model_name);
    // initUI is reached both from here and from privateShow, so it has to bear more than one call
    // on the same screen.
    this->observe(property::kInitUi, [this](const VariantPtr& record) { screen()->initUI(record); });
    this->activate();
  }

 private:
  Widget* screen() const { return this->widget_; }

  void privateShow(const VariantPtr& record, Qt::WindowModality modality) {
    if (!screen()) return;
    // Set before the window is shown, because Qt does not apply a new modality to a visible window
    // until it is hidden and shown again.
    screen()->setWindowModality(modality);
    screen()->initUI(record);
    show();
  }
};

}  // namespace client_mirel
