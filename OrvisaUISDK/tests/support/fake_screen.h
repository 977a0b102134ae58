#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base_view/base_router.h"

namespace test_support {

/// A screen that only records what it is told. Stands in for the neighbours of a screen under test.
class FakeScreen : public client_mirel::BaseQtView {
 public:
  using Event = std::pair<client_mirel::ViewEventCode, client_mirel::VariantPtr>;

  /// Creates one in the router. A route can be registered only once in a process.
  static std::shared_ptr<FakeScreen> AtRoute(const std::string& route) {
    auto& router = client_mirel::ViewRouter::Instance();
    router.factory().registerType<client_mirel::ScreenController<FakeScreen>>(route);
    client_mirel::ViewController* controller = router.getObject(route, route, true);
    controller->create(nullptr);
    return std::dynamic_pointer_cast<FakeScreen>(controller->getView()->shared_from_this());
  }

  using View::create;
  void create(client_mirel::VariantPtr) override {}
  void show() override { widget.show(); }
  void hide() override { widget.hide(); }
  void dispose() override { inactivate(); }
  void notify(client_mirel::ViewEventCode code, client_mirel::VariantPtr value) override {
    if (on_notify) on_notify();
    events.emplace_back(code, std::move(value));
  }
  void toast(client_mirel::VariantPtr value) override { toasts.push_back(std::move(value)); }
  View* getChild(const std::string& name) override {
    return children.count(name) ? children[name].get() : nullptr;
  }
  QWidget* getWidget() override { return &widget; }
  QWidget* getContainer() override { return nullptr; }
  /// Every region is the one widget.
  QWidget* getChildContainer(const std::string&) override { return &widget; }
  QWidget* getChildWidget(const std::string&) override { return nullptr; }

  QWidget widget;
  std::vector<Event> events;
  std::vector<client_mirel::VariantPtr> toasts;
  std::map<std::string, std::shared_ptr<View>> children;
  std::function<void()> on_notify;
};

}  // namespace test_support
