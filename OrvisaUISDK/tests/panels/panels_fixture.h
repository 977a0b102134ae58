/*
 * Gives the panel tests their way of finding, pressing and waiting for controls in the real
 * meeting window. Lookups run through `Await`, which turns the event loop until a condition holds
 * and throws when it never does, so a missing control ends the test before a null pointer is used.
 * Clicks made here are synthesised by Qt, and what they lead to is read back from the calls that
 * `host_` has recorded.
 */
#pragma once

#include <QAbstractButton>
#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "screens/screens_fixture.h"
#include "view/member_panel/member_row.h"

namespace client_mirel {

/// The panels and controls inside the real meeting window.
class PanelsFixture : public ScreensFixture {
 protected:
  using Lines = std::vector<std::string>;

  // The condition is run again and again, so it must bear repetition; its result need only convert
  // to bool, which lets a lambda return the pointer it found.
  template <class Condition>
  static void Await(const std::string& what, Condition condition) {
    if (!ProcessEventsUntil(condition)) throw std::runtime_error("waited in vain for " + what);
  }
  static void Press(QWidget& widget) { QTest::mouseClick(&widget, Qt::LeftButton); }
  static void Confirm() { Click(MessageBox(), "right_button"); }

  static void MoveMouse() {
    QHoverEvent move(QEvent::HoverMove, window().rect().center(), {});
    QApplication::sendEvent(&window(), &move);
  }

  static QWidget& ToolBar() { return *window().findChild<QWidget*>("MeetingToolBarUI"); }

  /// Waits for the shown button of `root` whose text, tool tip or accessible name has that key.
  static QAbstractButton& Button(const QWidget& root, const char* key) {
    // Visibility is judged relative to `root`, so a button is found even while `root` itself is
    // hidden. Of several matches the last one wins.
    QAbstractButton* found = nullptr;
    Await(key, [&] {
      for (QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
        const QStringList names = {button->text(), button->toolTip(), button->accessibleName()};
        if (button->isVisibleTo(&root) && names.contains(Text(key))) found = button;
      }
      return found;
    });
    return *found;
  }

  static void ClickTool(const char* tip_key) {
    QAbstractButton& button = Button(ToolBar(), tip_key);
    // The hover comes right before the press, after the button has been looked up.
    MoveMouse();
    Press(button);
  }

  static QWidget& OpenToolPanel() {
    ClickTool("meeting_open_operate_panel");
    return Window("MeetingToolPanelUI");
  }

  static void MuteAll(const QString& policy) {
    Press(Button(window(), "meeting_all_close_microphone"));
    Click(Window("MuteMessageBoxDialogUI"), "choice_" + policy);
    Click(Window("MuteMessageBoxDialogUI"), "right_button");
  }

  /// The settings sent since the last call, as "user|key|value".
  Lines TakeSettings() {
    Lines settings;
    for (const std::string& call : host_.Calls("OnUpdateMeetingConfig")) {
      // Fields count from 0, so the call's name and the field after it are dropped:
      // "name|x||meetingRecord|on" becomes "|meetingRecord|on", with an empty user for a setting
      // of the whole meeting.
      settings.push_back(QString::fromStdString(call).section('|', 2, 4).toStdString());
    }
    host_.Forget();
    return settings;
  }

  static QTabWidget& Tabs() { return Find<QTabWidget>(window(), "tab_meeting_member_page"); }
  static void ClickTab(int index) {
    QTest::mouseClick(Tabs().tabBar(), Qt::LeftButton, {}, Tabs().tabBar()->tabRect(index).center());
  }

  /// Those of the current tab.
  static QList<MemberRow*> Rows() {
    const auto* list = Tabs().currentWidget()->findChild<QListWidget*>();
    QList<MemberRow*> rows;
    for (int i = 0; i < list->count(); ++i) {
      if (!list->isRowHidden(i)) rows << qobject_cast<MemberRow*>(list->itemWidget(list->item(i)));
    }
    return rows;
  }

  static QString NameIn(const MemberRow& row) { return row.findChild<QLabel*>("label_name")->text(); }

  static MemberRow& Row(const QString& name) {
    MemberRow* found = nullptr;
    Await(name.toStdString(), [&] {
      for (MemberRow* row : Rows()) {
        // A prefix is enough: "Ben" finds "Ben Ito". Rows of other tabs are out of reach, so the
        // right tab must be current.
        if (row->isVisible() && NameIn(*row).startsWith(name)) found = row;
      }
      return found;
    });
    test_support::ProcessEvents();
    return *found;
  }

  /// Null when the right click opens none.
  static QMenu* OpenMenu(const QString& name) {
    MemberRow& row = Row(name);
    QContextMenuEvent click(QContextMenuEvent::Mouse, row.rect().center(),
                            row.mapToGlobal(row.rect().center()));
    // `sendEvent` returns after the row has handled the event, so a menu opened by it is already
    // the active popup below.
    QApplication::sendEvent(&row, &click);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  }

  static void Choose(QMenu* menu, const char* key) {
    // A null menu gives an empty list and so ends in the same exception as a missing entry.
    for (QAction* action : menu ? menu->actions() : QList<QAction*>()) {
      if (action->text() != Text(key)) continue;
      return QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
    throw std::runtime_error(std::string("the menu lacks ") + key);
  }
};

}  // namespace client_mirel
