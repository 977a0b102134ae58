#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <utility>

#include "base_view/base_view.h"
#include "base_view/guard_closure_performer.h"

namespace client_mirel {

/// Base of a screen's widget; T is QWidget or PXWindow.
template <typename T>
class BaseQtUI : public T, public SupportWeakCallback {
 public:
  explicit BaseQtUI(QWidget* parent = nullptr) : T(parent) {}

  virtual void createQt(std::weak_ptr<View> view, VariantPtr value) {
    view_ = std::move(view);
    setupUi(std::move(value));
  }
  virtual void setupUi(VariantPtr value) = 0;

  /// Null once the view is gone. To send it an event use `notifyView`.
  View* getView() const { return view_.lock().get(); }

  /// Keeps the view alive during the call, as the event may end the screen. Does nothing once the
  /// view is gone.
  void notifyView(ViewEventCode code, VariantPtr value = nullptr) const {
    if (const auto view = view_.lock()) view->notify(code, std::move(value));
  }

 private:
  std::weak_ptr<View> view_;
};

/// Hides and forgets a screen's widget. It is deleted later, because the click that ended the
/// screen may still be on the stack.
template <typename Widget>
void DisposeWidget(QPointer<Widget>& pointer) {
  QWidget* widget = pointer.data();
  pointer.clear();
  if (!widget) return;
  widget->hide();
  widget->deleteLater();
}

}  // namespace client_mirel
