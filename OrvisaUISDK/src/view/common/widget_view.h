#pragma once

#include <QTimer>
#include <chrono>
#include <functional>
#include <type_traits>

#include "base_view/base_qt_ui.h"
#include "base_view/base_router.h"

namespace client_mirel {

/// The managers push no layout; screens ask for changes this often.
inline constexpr std::chrono::milliseconds kPollPeriod{200};

/// What every view with one widget does alike. `Base` is `BaseQtView` or `BaseQtDialogView`.
template <class Widget, class Base>
class WidgetOwner : public Base {
 public:
  ~WidgetOwner() override { DisposeWidget(widget_); }

  using View::create;
  void hide() override {
    if (widget_) widget_->hide();
  }
  void dispose() override {
    DisposeWidget(widget_);
    this->inactivate();
  }
  bool isVisible() override { return widget_ && widget_->isVisible(); }
  QWidget* getWidget() override { return widget_; }
  QWidget* getContainer() override { return widget_ ? widget_->parentWidget() : nullptr; }

 protected:
  /// Takes `widget` in place of any earlier one and runs its `setupUi`.
  void adopt(Widget* widget, const VariantPtr& value) {
    DisposeWidget(widget_);
    widget_ = widget;
    widget->createQt(this->weak_from_this(), value);
  }

  void bindModel(const ViewModelName& name) { this->bind(ViewModeFactory::Instance().createObject(name)); }

  /// Hands each new value of a property to `handler` while the widget exists.
  void observe(const PropertyKey& key, std::function<void(const VariantPtr&)> handler) {
    this->model_->bind(key, [this, handler](VariantPtr, VariantPtr value) {
      if (widget_) handler(value);
    });
  }

  /// A callable that does nothing once this view is disposed, and keeps it alive while it runs.
  template <class Work>
  auto whileOpen(Work work) {
    return [this, weak_self = this->weak_from_this(), work](const auto&... args) {
      if (const auto self = weak_self.lock(); self && widget_) work(args...);
    };
  }

  /// Always from the event loop, and not at all once this view is disposed.
  void after(std::chrono::milliseconds delay, std::function<void()> work) {
    QTimer::singleShot(delay, widget_.data(), std::function<void()>(whileOpen(std::move(work))));
  }

  QPointer<Widget> widget_;
};

/// A screen with one widget, and by default without children.
template <class Widget>
class WidgetView : public WidgetOwner<Widget, BaseQtView> {
 public:
  using View::show;
  void show() override {
    if (this->widget_) this->widget_->show();
  }
  /// A child screen leaves toasts to its window.
  void toast(VariantPtr value) override {
    if (View* parent = this->getParent()) parent->toast(std::move(value));
  }
  View* getChild(const std::string& /*name*/) override { return nullptr; }
  QWidget* getChildContainer(const std::string& /*name*/) override { return nullptr; }
  QWidget* getChildWidget(const std::string& name) override {
    auto* child = dynamic_cast<BaseQtView*>(this->getChild(name));
    return child ? child->getWidget() : nullptr;
  }

 protected:
  /// The parent's region of that name; null when there is none.
  QWidget* parentContainer(const std::string& name) {
    auto* parent = dynamic_cast<BaseQtView*>(this->getParent());
    return parent ? parent->getChildContainer(name) : nullptr;
  }

  void notifyParent(ViewEventCode code, VariantPtr value = nullptr) {
    if (View* parent = this->getParent()) parent->notify(code, std::move(value));
  }
};

/// A dialog whose widget is made anew at each opening.
template <class Widget>
class WidgetDialog : public WidgetOwner<Widget, BaseQtDialogView> {
 public:
  void doModal(VariantPtr parameters, DialogResultHandler handler) override {
    open(parameters, std::move(handler), Qt::ApplicationModal);
  }
  void showDialog(VariantPtr parameters, DialogResultHandler handler) override {
    open(parameters, std::move(handler), Qt::NonModal);
  }
  /// Without an answer.
  void close() override { dispose(); }
  void dispose() override {
    handler_ = nullptr;
    WidgetOwner<Widget, BaseQtDialogView>::dispose();
  }

 protected:
  /// The window over which the dialog opens; null for the middle of the screen.
  virtual QWidget* anchor() const { return nullptr; }

  /// Only the first answer to each opening counts.
  void answer(VariantPtr result) {
    if (const auto handler = std::exchange(handler_, nullptr)) handler(std::move(result));
  }

 private:
  void open(const VariantPtr& parameters, DialogResultHandler handler, Qt::WindowModality modality) {
    handler_ = std::move(handler);
    this->adopt(new Widget, parameters);
    this->widget_->setWindowModality(modality);
    this->widget_->showOver(anchor());
  }

  DialogResultHandler handler_;
};

}  // namespace client_mirel
