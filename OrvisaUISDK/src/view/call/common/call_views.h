#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base_view/view_helper.h"
#include "meeting_application/routes.h"
#include "view/call/common/call_window_ui.h"
#include "view/common/child_view.h"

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

 protected:
  void createScreen(const VariantPtr& value, const char* model_name) {
    this->createWidget(this->parentContainer(kCallContentContainer), value);
    this->createModel(model_name);
  }
};

/// A `CallWindowUI` with its one child, a `CallContentView`. It has no view model.
template <class Window, class Content>
class CallWindowView : public BaseQtView {
 public:
  using View::create;
  using View::show;

  void create(VariantPtr value) override {
    if (window_) return;
    window_ = new Window;
    window_->createQt(weak_from_this(), value);
    content_ = std::make_shared<Content>();
    content_->View::create(weak_from_this(), value);
    window_->adopt(content_->screen());
    content_->show();
  }
  void show() override {
    if (window_) window_->present();
  }
  void hide() override {
    if (window_) window_->hide();
  }
  void dispose() override {
    if (const auto content = std::move(content_)) content->dispose();
    DisposeWidget(window_);
  }
  void toast(VariantPtr /*value*/) override {}
  View* getChild(const std::string& name) override { return name == kChildName ? content_.get() : nullptr; }
  std::vector<std::string> getChildNames() override { return {kChildName}; }
  QWidget* getWidget() override { return window_; }
  QWidget* getContainer() override { return nullptr; }
  QWidget* getChildContainer(const std::string& name) override {
    return window_ ? window_->getChildContainer(name) : nullptr;
  }
  QWidget* getChildWidget(const std::string& /*name*/) override { return nullptr; }

 protected:
  void notifyContent(ViewEventCode code, const VariantPtr& value) {
    if (const auto content = content_) content->notify(code, value);
  }

  QPointer<Window> window_;

 private:
  static constexpr char kChildName[] = "MainMeetingCenterView";

  std::shared_ptr<Content> content_;
};

/// The view of a `CallScreenUI` that is a window itself. Its outcome goes to the view model, never
/// to a result handler.
template <class Widget>
class CallDialogView : public BaseQtDialogView {
 public:
  using DialogView::show;
  using View::create;

  void bind(std::shared_ptr<ViewModel> model) override {
    View::bind(model);
    if (!model) return;
    model->bind("init_ui", [this](VariantPtr, VariantPtr value) {
      if (widget_) widget_->initUI(value);
    });
  }
  void showDialog(VariantPtr record, DialogResultHandler /*handler*/) override {
    privateShow(record, Qt::NonModal);
  }
  void doModal(VariantPtr record, DialogResultHandler /*handler*/) override {
    privateShow(record, Qt::ApplicationModal);
  }
  void show() override {
    moveToScreenCenter(widget_);
    if (widget_) widget_->activateWindow();
  }
  void hide() override {
    if (widget_) widget_->hide();
  }
  void close() override {}
  void dispose() override {
    if (widget_) widget_->delayDispose();
    DisposeWidget(widget_);
    inactivate();
  }
  void notify(ViewEventCode code, VariantPtr value) final {
    if (!widget_) return;
    if (code == router_event::kDisposeCallDialog) {
      dispose();
    } else if (code == router_event::kHeadImage) {
      widget_->setAvatarImagePath(value);
    } else {
      handleEvent(code, value);
    }
  }
  QWidget* getWidget() override { return widget_; }
  QWidget* getContainer() override { return nullptr; }

 protected:
  virtual void handleEvent(ViewEventCode code, const VariantPtr& value) = 0;

  void createScreen(const VariantPtr& value, const char* model_name) {
    if (widget_) return;
    widget_ = new Widget;
    widget_->createQt(weak_from_this(), value);
    bind(ViewModeFactory::Instance().createObject(model_name));
    activate();
  }

  QPointer<Widget> widget_;

 private:
  void privateShow(const VariantPtr& record, Qt::WindowModality modality) {
    if (!widget_) return;
    widget_->setWindowModality(modality);
    widget_->initUI(record);
    show();
  }
};

}  // namespace client_mirel
