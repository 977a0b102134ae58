#pragma once

#include <QPointer>
#include <initializer_list>
#include <memory>
#include <string>

#include "base_view/base_qt_ui.h"
#include "base_view/base_router.h"

namespace client_mirel {

/// A screen inside another one: it has one widget and no children, and drops toasts.
template <class Widget>
class ChildView : public BaseQtView {
 public:
  using View::create;
  using View::show;

  void show() override {
    if (widget_) widget_->show();
  }
  void hide() override {
    if (widget_) widget_->hide();
  }
  void dispose() override {
    inactivate();
    DisposeWidget(widget_);
  }
  /// Dropped before `create` and after `dispose`.
  void notify(ViewEventCode code, VariantPtr value) final {
    if (widget_) handleEvent(code, value);
  }
  void toast(VariantPtr /*value*/) override {}
  View* getChild(const std::string& /*name*/) override { return nullptr; }
  QWidget* getWidget() override { return widget_; }
  QWidget* getContainer() override { return nullptr; }
  QWidget* getChildContainer(const std::string& /*name*/) override { return nullptr; }
  QWidget* getChildWidget(const std::string& /*name*/) override { return nullptr; }

 protected:
  struct Binding {
    const char* property_key;
    void (Widget::*handler)(const VariantPtr& new_value);
  };
  struct Forwarding {
    ViewEventCode code;
    ViewModelActionId action;
  };

  virtual void handleEvent(ViewEventCode code, const VariantPtr& value) = 0;

  /// Null when there is no parent screen or it has no such region.
  QWidget* parentContainer(const std::string& name) {
    auto* parent = dynamic_cast<BaseQtView*>(getParent());
    return parent ? parent->getChildContainer(name) : nullptr;
  }

  /// Keeps a widget that exists already.
  void createWidget(QWidget* parent, const VariantPtr& value) {
    if (widget_) return;
    widget_ = new Widget(parent);
    widget_->createQt(weak_from_this(), value);
  }

  /// Binds a new view model and activates it.
  void createModel(const ViewModelName& name) {
    bind(ViewModeFactory::Instance().createObject(name));
    activate();
  }

  void bindWidget(std::initializer_list<Binding> bindings) {
    if (!model_) return;
    for (const Binding& row : bindings) {
      model_->bind(row.property_key, [this, alive = weak_from_this(), row](VariantPtr, VariantPtr value) {
        if (const auto self = alive.lock(); self && widget_) (widget_->*row.handler)(value);
      });
    }
  }

  /// Sends the action that the table gives for `code`, if any.
  void forward(ViewEventCode code, const VariantPtr& value, std::initializer_list<Forwarding> table) {
    for (const Forwarding& row : table) {
      if (row.code == code) sendAction(row.action, value);
    }
  }

  QPointer<Widget> widget_;
};

}  // namespace client_mirel
