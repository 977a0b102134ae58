#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base_view/variant.h"
#include "base_view/view_info.h"
#include "base_view/view_model.h"

class QWidget;

namespace client_mirel {

using ViewEventCode = int;
/// A route name followed by child names, joined by dots: "MainMettingView.MainMeetingRightView".
using ViewPath = std::string;
using DialogResultHandler = std::function<void(VariantPtr)>;

/// The codes that the framework itself sends. Each screen numbers its own events, so the same
/// number means something else to another screen.
namespace view_event {
inline constexpr ViewEventCode kClose = 1001;
inline constexpr ViewEventCode kGoBack = 1005;
inline constexpr ViewEventCode kToast = 1007;
inline constexpr ViewEventCode kRedirect = 1009;
inline constexpr ViewEventCode kPopupChosen = 1009;
inline constexpr ViewEventCode kPopupDismissed = 1010;
inline constexpr ViewEventCode kMessageBoxAnswered = 1011;
}  // namespace view_event

/// Where toasts and dialogs go that name no view.
inline constexpr char kMainViewPath[] = "MainView";

/// A screen's logic: turns its widget's events into actions of its view model, and the model's
/// properties into widget updates. Made with `std::make_shared`; UI thread only.
class View : public std::enable_shared_from_this<View> {
 public:
  /// Null when any step of the path leads nowhere. Use the pointer at once.
  static View* getViewFromPath(const ViewPath& path);
  /// Notifies the view at `path`, if there is one, and keeps it alive during the call.
  static void notifyPath(const ViewPath& path, ViewEventCode code, VariantPtr value = nullptr);

  virtual ~View() = default;

  /// Overrides call this first and then bind their own properties.
  virtual void bind(std::shared_ptr<ViewModel> model);
  virtual void activate();
  virtual void inactivate();
  /// For a child screen. An override of the other `create` hides this one: say `using View::create`.
  virtual void create(std::weak_ptr<View> parent, VariantPtr value);
  virtual void create(VariantPtr value) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void dispose() = 0;
  virtual void notify(ViewEventCode code, VariantPtr value) = 0;
  virtual void toast(VariantPtr /*value*/) {}
  virtual ViewInfo info() = 0;
  virtual void show(VariantPtr /*value*/) {}
  virtual bool isVisible() { return true; }
  virtual View* getParent();
  virtual View* getChild(const std::string& name) = 0;
  virtual std::vector<std::string> getChildNames() { return {}; }

 protected:
  /// Sends an action to the view model, if one is bound.
  void sendAction(ViewModelActionId id, VariantPtr value = nullptr);

  std::shared_ptr<ViewModel> model_;

 private:
  std::weak_ptr<View> parent_;
};

/// Base of every screen that is not a dialog.
class BaseQtView : public View {
 public:
  /// Hands a map with a "message" to the view at its "toast_rout_path", by default
  /// `kMainViewPath`. A view that shows toasts itself overrides this.
  void toast(VariantPtr value) override;
  ViewInfo info() override;

  virtual QWidget* getWidget() = 0;
  /// The widget into which the parent places this screen; null when there is none.
  virtual QWidget* getContainer() = 0;
  /// A named region of this screen's widget; null for an unknown name.
  virtual QWidget* getChildContainer(const std::string& name) = 0;
  /// The widget of a child screen; null for an unknown name.
  virtual QWidget* getChildWidget(const std::string& name) = 0;

  /// The widget of the screen at `path`; null when there is none.
  static QWidget* getWidgetFromPath(const ViewPath& path);
};

class DialogView : public View {
 public:
  using View::show;
  void show() override {}
  void dispose() override {}
  View* getParent() override { return nullptr; }
  View* getChild(const std::string& /*name*/) override { return nullptr; }

  virtual void doModal(VariantPtr parameters, DialogResultHandler handler) = 0;
  virtual void showDialog(VariantPtr parameters, DialogResultHandler handler) = 0;
  virtual QWidget* getWidget() = 0;
  virtual QWidget* getContainer() = 0;
  virtual void close() = 0;
};

/// Base of every dialog.
class BaseQtDialogView : public DialogView {
 public:
  ViewInfo info() override;
};

}  // namespace client_mirel
