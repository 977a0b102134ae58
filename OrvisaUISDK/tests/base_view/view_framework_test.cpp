/*
 * Checks the base that screens are built on: view models with observable properties, the router
 * that finds views by path, toasts, and closures posted between threads. Most cases concern
 * lifetime, where a handler ends the very screen or model whose call is still running. The router
 * is shared by the whole process, so tests reuse the route name Screen and dispose of it where a
 * fresh one matters.
 */
#include <gmock/gmock.h>

#include <thread>

#include "base_view/base_qt_ui.h"
#include "base_view/base_router.h"
#include "base_view/view_helper.h"
#include "support/fake_screen.h"
#include "support/ui.h"

namespace client_mirel {
namespace {

using test_support::FakeScreen;
using testing::ElementsAre;

// Turns each action into a change of the state property. The write to last_action comes afterwards
// on purpose: it touches the model again after a handler may have dropped its last owner.
struct Model : ViewModel {
  bool actionImpl(ViewModelActionId id, VariantPtr value) override {
    setProperty("state", std::move(value));
    last_action = id;
    return true;
  }
  int last_action = 0;
};

struct Widget : BaseQtUI<QWidget> {
  void setupUi(VariantPtr) override {}
};

TEST(ViewModel, CallsTheFirstHandlerOnlyForNewsWhileActive) {
  const auto model = std::make_shared<Model>();
  std::vector<std::string> calls;
  const auto text = [](const VariantPtr& value) { return value ? value->dump() : "null"; };
  model->bind("key", [&](VariantPtr before, VariantPtr after) {
    calls.push_back(text(before) + ">" + text(after));
    // Writing to the received value must not reach the stored one. The later call still reports 3
    // as the old value.
    if (after) *after = "scribbled";
  });
  model->bind("key", [](VariantPtr, VariantPtr) { ADD_FAILURE() << "bound second"; });
  model->setProperty("key", MakeVariant(1));
  model->activate();
  // Binding works only before activation, so this handler is never called.
  model->bind("late", [](VariantPtr, VariantPtr) { ADD_FAILURE() << "bound while active"; });
  model->setProperty("late", nullptr);

  const VariantPtr three = MakeVariant(3);
  // With false the value is stored silently. It shows up only as the old value of the next change,
  // 2>3.
  model->setProperty("key", MakeVariant(2), false);
  model->setProperty("key", three);
  // Setting an equal value again is no news, whereas setting null is reported each time, as
  // null>null shows.
  model->setProperty("key", three);
  model->setProperty("key", nullptr);
  model->setProperty("key", nullptr);
  EXPECT_THAT(calls, ElementsAre("2>3", "3>null", "null>null"));
}

TEST(ViewModel, OutlivesAnActionThatEndsItsScreen) {
  auto model = std::make_shared<Model>();
  Model* const raw_model = model.get();
  const std::weak_ptr<Model> weak_model = model;
  const std::weak_ptr<FakeScreen> screen = FakeScreen::AtRoute("Screen");
  screen.lock()->bind(model);
  // Disposes of the screen from within a change that the model itself is reporting.
  model->bind("state", [&](VariantPtr, VariantPtr) {
    ViewRouter::Instance().findObject("Screen")->dispose();
    EXPECT_FALSE(screen.expired());
  });
  model->activate();
  // From here the screen is the model's only owner, so the raw pointer is good just until the
  // action below ends the screen.
  model.reset();

  // The running action has to keep both model and screen alive until it returns. Only then may the
  // weak pointers expire.
  raw_model->action(5000, nullptr);
  EXPECT_TRUE(screen.expired());
  EXPECT_TRUE(weak_model.expired());
}

TEST(View, OutlivesAnEventThatEndsIt) {
  Widget widget;
  // Three routes to the same view: through a widget, by path, and through the router's object.
  const std::function<void()> senders[] = {
      [&] { widget.notifyView(1); },
      [] { View::notifyPath("Screen", 1); },
      [] { ViewRouter::Instance().findObject("Screen")->notify(1, nullptr); },
  };
  for (const auto& send : senders) {
    const std::weak_ptr<FakeScreen> screen = FakeScreen::AtRoute("Screen");
    widget.createQt(screen, nullptr);
    screen.lock()->on_notify = [&] {
      ViewRouter::Instance().findObject("Screen")->dispose();
      EXPECT_FALSE(screen.expired());
    };
    send();
    EXPECT_EQ(widget.getView(), nullptr);
    // The second round finds no view and must do nothing, not even fail.
    send();
  }
}

TEST(Router, FindsScreensByPathAndNullOtherwise) {
  const auto screen = FakeScreen::AtRoute("Screen");
  const auto child = std::make_shared<FakeScreen>();
  child->create(screen, nullptr);
  screen->children["Child"] = child;

  EXPECT_EQ(FakeScreen::AtRoute("Screen"), screen);
  EXPECT_EQ(View::getViewFromPath("Screen.Child"), child.get());
  // A trailing dot still names the screen itself, while an empty part in front or in the middle
  // finds nothing.
  EXPECT_EQ(View::getViewFromPath("Screen."), screen.get());
  EXPECT_EQ(child->getParent(), screen.get());
  for (const char* path :
       {"", ".Screen", "Unrouted", "Unrouted.Child", "Screen.Other.Child", "Screen..Child"}) {
    EXPECT_EQ(View::getViewFromPath(path), nullptr) << path;
  }
  ViewRouter::Instance().findObject("Screen")->dispose();
  EXPECT_EQ(View::getViewFromPath("Screen.Child"), nullptr);
  // Disposing empties the route, so the next request builds a new screen. The old one is still
  // held here, so the two addresses cannot coincide.
  EXPECT_NE(FakeScreen::AtRoute("Screen"), screen);
}

TEST(Router, ContainerKeepsWhatTheFirstCreatorMade) {
  ObjectContainer<int> container;
  EXPECT_TRUE(container.factory().registerObjectCreator("type", [] { return std::make_shared<int>(1); }));
  EXPECT_FALSE(container.factory().registerObjectCreator("type", [] { return std::make_shared<int>(2); }));
  container.factory().registerObjectCreator("failing", [] { return nullptr; });

  // With false the container only looks up and creates nothing. With true, a creator that returns
  // null gives null.
  EXPECT_EQ(container.getObject("name", "type", false), nullptr);
  EXPECT_EQ(container.getObject("name", "failing", true), nullptr);
  const int* made = container.getObject("name", "type", true);
  EXPECT_EQ(*made, 1);
  // An object that exists is found by its name alone, so the unknown type does not matter.
  EXPECT_EQ(container.getObject("name", "other", false), made);
}

TEST(Router, ToastsReachTheNamedViewOrNobody) {
  const auto sender = std::make_shared<FakeScreen>();
  const auto target = FakeScreen::AtRoute("Screen");
  // The qualified call runs the base class's routing, because FakeScreen's own toast only records
  // what it receives. These first toasts lack a message or a reachable target and end up nowhere.
  sender->BaseQtView::toast(nullptr);
  sender->BaseQtView::toast(MakeVariantMap({{"message", "no main view"}}));
  sender->BaseQtView::toast(MakeVariantMap({{"toast_rout_path", "Screen"}}));
  ViewHelper::showLoginViewToast("no login view", true);
  const VariantPtr routed = MakeVariantMap({{"message", "hello"}, {"toast_rout_path", "Screen"}});
  // The path leads back to the view that is sending, and the toast must not be delivered to it
  // again. Only the one from the other sender is recorded.
  target->BaseQtView::toast(routed);
  sender->BaseQtView::toast(routed);
  EXPECT_THAT(target->toasts, ElementsAre(routed));

  const auto model = std::make_shared<Model>();
  sender->bind(model);
  sender->activate();
  model->toast(routed);
  EXPECT_EQ(sender->toasts.size(), 1u);
}

TEST(Posting, QueuesInOrderAndSkipsObjectsThatAreGone) {
  SupportWeakCallback living;
  auto dying = std::make_unique<SupportWeakCallback>();
  const GuardPtr<SupportWeakCallback> to_living(&living);
  const GuardPtr<SupportWeakCallback> to_dying(dying.get());
  const auto ui_thread = std::this_thread::get_id();
  std::vector<int> order;
  const auto note = [&](int step) {
    // The step is captured by value because the closure may run after note has returned.
    return [&, step] {
      EXPECT_EQ(std::this_thread::get_id(), ui_thread);
      order.push_back(step);
    };
  };

  // Joining the thread ensures that its closures are queued, but not yet run, before the next
  // lines.
  std::thread([&] {
    to_living.TryToPerformClosureOnHostThread(note(1));
    to_dying.TryToPerformClosureOnHostThread(note(-1));
    to_living.TryToPerformClosureOnHostThread(note(2));
    GuardPtr<SupportWeakCallback>().TryToPerformClosureOnHostThread(note(-2));
  }).join();
  // On the host thread the closure runs at once, which is why 0 comes before the 1 and 2 posted
  // earlier.
  to_living.TryToPerformClosureOnHostThread(note(0));
  // The target dies while its closure is still waiting, so -1 must never be noted.
  dying.reset();
  test_support::ProcessEvents();
  EXPECT_THAT(order, ElementsAre(0, 1, 2));
}

TEST(Posting, CleanupDiscardsTheQueueAndAllowsAFreshStart) {
  int runs = 0;
  const auto ui_thread = TryToCreateQObjectOnThisThread();
  const auto post = [&] { std::thread([&] { PerformClosureOnThread(ui_thread, [&] { ++runs; }); }).join(); };
  // Leaves behind a registration from a thread that has already ended, which the cleanup must cope
  // with.
  std::thread(TryToCreateQObjectOnThisThread).join();

  post();
  // Drops the closure posted above. The next post finds no receiver and is lost as well, so only
  // the one after the new start runs.
  CleanupAllQObjects();
  post();
  TryToCreateQObjectOnThisThread();
  post();
  test_support::ProcessEvents();
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace client_mirel
