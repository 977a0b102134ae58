#pragma once

#include <initializer_list>

#include "view/common/widget_view.h"
#include "view/meeting_window/window_events.h"

namespace client_mirel {

/// A panel or control of the meeting window, whose properties and events are wired by tables.
template <class Widget>
class ChildView : public WidgetView<Widget> {
 public:
  /// Dropped before `create` and after `dispose`.
  void notify(ViewEventCode code, VariantPtr value) final {
    if (this->widget_) handleEvent(code, value);
  }
  void toast(VariantPtr /*value*/) override {}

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

  /// Keeps a widget that exists already.
  void createWidget(QWidget* parent, const VariantPtr& value) {
    if (!this->widget_) this->adopt(new Widget(parent), value);
  }

  /// Binds a new view model and activates it.
  void createModel(const ViewModelName& name) {
    this->bindModel(name);
    this->activate();
  }

  void bindWidget(std::initializer_list<Binding> bindings) {
    if (!this->model_) return;
    for (const Binding& row : bindings) {
      this->observe(row.property_key,
                    [this, row](const VariantPtr& value) { (this->widget_->*row.handler)(value); });
    }
  }

  /// Sends the action that the table gives for `code`, if any.
  void forward(ViewEventCode code, const VariantPtr& value, std::initializer_list<Forwarding> table) {
    for (const Forwarding& row : table) {
      if (row.code == code) this->sendAction(row.action, value);
    }
  }
};

}  // namespace client_mirel
