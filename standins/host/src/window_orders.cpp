/*
 * Lets console orders inspect the program's widgets and act on them. OfferWindowOrders wraps an
 * order in a task, posts it to the GUI thread and waits for the result, so the order functions can
 * touch widgets directly. A widget is named by its address, which is looked up again among the
 * living widgets before use. Clicks, hovering, context menus and closing are only queued, so those
 * orders return before the widget reacts.
 */
#include "window_orders.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <future>
#include <stdexcept>
#include <utility>

namespace host {
namespace {

std::uintptr_t IdOf(const QWidget* widget) { return reinterpret_cast<std::uintptr_t>(widget); }

// The ID is compared but never dereferenced, so that of a deleted widget ends in the exception. It
// holds only as long as its widget lives, since a later widget may get the same address.
QWidget& NamedWidget(const Json& arguments) {
  for (QWidget* widget : QApplication::allWidgets()) {
    if (IdOf(widget) == arguments.at("widget")) return *widget;
  }
  throw std::runtime_error("the widget is gone");
}

Json Describe(const QWidget& widget) {
  // The box is relative to the widget's window, not to the screen; a window itself has its corner
  // at 0, 0.
  const QPoint corner = widget.mapTo(widget.window(), QPoint());
  return {{"id", IdOf(&widget)},
          {"window", IdOf(widget.window())},
          {"name", widget.objectName().toStdString()},
          {"class", widget.metaObject()->className()},
          {"label", widget.accessibleName().toStdString()},
          {"text", widget.property("text").toString().toStdString()},
          {"tip", widget.toolTip().toStdString()},
          {"button", widget.inherits("QAbstractButton") || widget.inherits("QTabBar")},
          {"enabled", widget.isEnabled()},
          {"box", {corner.x(), corner.y(), widget.width(), widget.height()}}};
}

Json ListVisibleWidgets(const Json& /*arguments*/) {
  Json list = Json::array();
  for (const QWidget* widget : QApplication::allWidgets()) {
    if (widget->isVisible()) list.push_back(Describe(*widget));
  }
  return list;
}

// Posted, because a click may open a menu that runs an event loop of its own.
void PostMouse(QWidget& widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
  // Near the left end, where a check box has its box and a tab bar its first tab.
  const QPoint at(std::min(widget.width(), widget.height()) / 2, widget.height() / 2);
  // A widget of 200 by 20 is hit at 10, 10. The event queue owns the event and deletes it after
  // delivery.
  QApplication::postEvent(&widget,
                          new QMouseEvent(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier));
}

Json Click(const Json& arguments) {
  QWidget& widget = NamedWidget(arguments);
  // The last argument is the state after the event: the left button is held after the press, and
  // none after the release.
  PostMouse(widget, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
  PostMouse(widget, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
  return nullptr;
}

Json Hover(const Json& arguments) {
  // Ancestors get the events too, so one that reacts to the pointer notices it as well.
  for (QWidget* widget = &NamedWidget(arguments); widget; widget = widget->parentWidget()) {
    QApplication::postEvent(widget, new QEnterEvent({}, {}, {}));
    PostMouse(*widget, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
  }
  return nullptr;
}

Json OpenMenu(const Json& arguments) {
  QWidget& widget = NamedWidget(arguments);
  const QPoint at = widget.rect().center();
  QApplication::postEvent(&widget,
                          new QContextMenuEvent(QContextMenuEvent::Mouse, at, widget.mapToGlobal(at)));
  return nullptr;
}

Json ChooseFromMenu(const Json& arguments) {
  QWidget* const menu = QApplication::activePopupWidget();
  // Only the entries of the open popup itself are searched, not those of its submenus. Without a
  // popup the list is empty and the answer is false.
  for (QAction* entry : menu ? menu->actions() : QList<QAction*>()) {
    if (entry->text().toStdString() != arguments.at("entry")) continue;
    // trigger() does not go through the menu, so the menu has to be closed separately.
    menu->close();
    entry->trigger();
    return true;
  }
  return false;
}

Json Close(const Json& arguments) {
  // The close runs from the event loop, after this order has returned. With the widget as context,
  // the timer does nothing if the widget is destroyed first.
  QTimer::singleShot(0, &NamedWidget(arguments), &QWidget::close);
  return nullptr;
}

Json MoveAside(const Json& arguments) {
  QWidget& window = NamedWidget(arguments);
  const QRect screen = window.screen()->availableGeometry();
  // On a screen from 0 to 1919 the centre is 959. A window 800 wide moves to 159 or 959; one 1200
  // wide does not fit in a half and is held at the screen's edge, at 0 or 719.
  const int x = arguments.at("left") ? std::max(screen.left(), screen.center().x() - window.width())
                                     : std::min(screen.center().x(), screen.right() - window.width());
  window.move(x, window.y());
  return nullptr;
}

Json Screenshot(const Json& arguments) {
  const std::string file = arguments.at("file");
  if (!NamedWidget(arguments).grab().save(file.c_str())) throw std::runtime_error("cannot write " + file);
  return nullptr;
}

// Counts the paint events of one widget. The widget is its parent, so both are deleted together
// and the counter can be found again by name.
class PaintCounter : public QObject {
 public:
  static constexpr char kName[] = "paint_counter";

  explicit PaintCounter(QWidget& widget) : QObject(&widget) {
    setObjectName(kName);
    widget.installEventFilter(this);
  }

  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    paints += event->type() == QEvent::Paint;
    // False passes the event on; true would keep the widget from painting.
    return false;
  }

  int paints = 0;
};

/// How often each visible widget of a class was painted since the last such order.
Json CountPaints(const Json& arguments) {
  const std::string widget_class = arguments.at("widget_class");
  Json counts = Json::array();
  for (QWidget* widget : QApplication::allWidgets()) {
    if (!widget->isVisible() || !widget->inherits(widget_class.c_str())) continue;
    // The cast is unchecked, so no other object may carry this name.
    auto* counter = static_cast<PaintCounter*>(widget->findChild<QObject*>(PaintCounter::kName));
    if (!counter) counter = new PaintCounter(*widget);
    // Reading resets the count. A counter installed just now reports 0 and counts from here on.
    counts.push_back(std::exchange(counter->paints, 0));
  }
  return counts;
}

constexpr std::pair<const char*, Json (*)(const Json&)> kOrders[] = {
    {"widgets", ListVisibleWidgets},
    {"click", Click},
    {"hover", Hover},
    {"close", Close},
    {"screenshot", Screenshot},
    {"open_menu", OpenMenu},
    {"choose", ChooseFromMenu},
    {"move_aside", MoveAside},
    {"count_paints", CountPaints},
};

}  // namespace

void OfferWindowOrders(Console& console, MeetingUi& ui) {
  for (const auto& [name, order] : kOrders) {
    console.Offer(name, [&ui, order = order](const Json& arguments) {
      // The shared pointer makes the posted closure copyable, which a packaged_task alone is not.
      auto task = std::make_shared<std::packaged_task<Json()>>([=] { return order(arguments); });
      std::future<Json> result = task->get_future();
      if (!ui.PostToGuiThread([task = std::move(task)] { (*task)(); })) {
        throw std::runtime_error("no window is open");
      }
      // Rethrows what the order threw. This must not run on the GUI thread, which would then wait
      // for its own task. If the closure is dropped before it runs, the task goes with it and
      // get() throws.
      return result.get();
    });
  }
}

}  // namespace host
