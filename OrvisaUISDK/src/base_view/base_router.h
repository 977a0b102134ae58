#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "base_view/base_view.h"
#include "base_view/object_container.h"
#include "base_view/utility/singleton.h"

namespace client_mirel {

using RouteName = std::string;
using ViewModelName = std::string;

/// Owns one top-level screen between `create` and `dispose`; without one the calls do nothing.
/// Each call keeps the screen alive until it returns.
class ViewController {
 public:
  /// Does nothing while the screen exists.
  virtual void create(VariantPtr value) = 0;
  virtual void dispose();
  virtual void show();
  virtual void hide();
  virtual void notify(ViewEventCode code, VariantPtr value);

  View* getView() const { return view_.get(); }

 protected:
  ~ViewController() = default;

  std::shared_ptr<View> view_;
};

/// `using MainMettingViewController = ScreenController<MainMeetingView>;`
template <typename Screen>
class ScreenController final : public ViewController {
 public:
  void create(VariantPtr value) override {
    if (view_) return;
    // Stored first: the screen's children look it up by its route while it is being built.
    const std::shared_ptr<View> view = view_ = std::make_shared<Screen>();
    view->create(std::move(value));
  }
};

class ViewRouter : public ObjectContainer<ViewController>, public utility::Singleton<ViewRouter> {};

class DialogContainer : public ObjectContainer<DialogView>, public utility::Singleton<DialogContainer> {};

class ViewModeFactory : public ObjectFactory<ViewModel>, public utility::Singleton<ViewModeFactory> {
 public:
  /// Registers every view model. Defined beside them, in view/view_model_table.cpp.
  ViewModeFactory();
};

/// Keeps empty pieces except a last one. An empty text or separator gives no pieces.
std::deque<std::string> splitString(const std::string& text, const std::string& separator);

}  // namespace client_mirel
