#include "base_view/base_view.h"

#include <utility>

#include "base_view/base_router.h"
#include "base_view/view_helper.h"

namespace client_mirel {

View* View::getViewFromPath(const ViewPath& path) {
  auto names = splitString(path, ".");
  if (names.empty()) return nullptr;
  ViewController* controller = ViewRouter::Instance().getObject(names.front(), names.front(), true);
  names.pop_front();

  View* view = controller ? controller->getView() : nullptr;
  for (const std::string& name : names) {
    if (view) view = view->getChild(name);
  }
  return view;
}

void View::notifyPath(const ViewPath& path, ViewEventCode code, VariantPtr value) {
  if (View* view = getViewFromPath(path)) view->shared_from_this()->notify(code, std::move(value));
}

void View::bind(std::shared_ptr<ViewModel> model) {
  model_ = std::move(model);
  if (!model_) return;
  model_->view_ = weak_from_this();
  model_->bind(kToastProperty, [weak_self = weak_from_this()](VariantPtr, VariantPtr value) {
    if (const auto self = weak_self.lock()) self->toast(std::move(value));
  });
}

void View::activate() {
  if (const auto model = model_) model->activate();
}

void View::inactivate() {
  if (const auto model = model_) model->inactivate();
}

void View::create(std::weak_ptr<View> parent, VariantPtr value) {
  parent_ = std::move(parent);
  create(std::move(value));
}

View* View::getParent() { return parent_.lock().get(); }

void View::sendAction(ViewModelActionId id, VariantPtr value) {
  if (const auto model = model_) model->action(id, std::move(value));
}

void BaseQtView::toast(VariantPtr value) {
  if (!FindEntry(value, "message")) return;
  const Variant* route = FindEntry(value, "toast_rout_path");
  const bool routed = route && route->isString() && !route->asConstString().empty();
  View* target = getViewFromPath(routed ? route->asConstString() : kMainViewPath);
  if (target && target != this) target->toast(std::move(value));
}

ViewInfo BaseQtView::info() { return getInfo(getWidget()); }

QWidget* BaseQtView::getWidgetFromPath(const ViewPath& path) {
  auto* view = dynamic_cast<BaseQtView*>(getViewFromPath(path));
  return view ? view->getWidget() : nullptr;
}

ViewInfo BaseQtDialogView::info() { return getInfo(getWidget()); }

}  // namespace client_mirel
