/*
 * Composes the tab sheets from text templates during static initialisation: common rules first,
 * then a selected and an unselected rule for each tab position.
 */
#include "base_view/tab_styles.h"

namespace client_mirel {
namespace {

QString TabRules(const char* position, const char* side, const char* selected_suffix) {
  // "first", "left" and "_long" give list_left_tab_selected_long.png and
  // list_left_tab_not_selected.png; the suffix affects only the selected picture. The percent
  // signs of the colours have no digit after them, so `arg` leaves them alone.
  return QString(
             "QTabBar::tab:%1:selected{color:rgba(255,255,255,100%);"
             "border-image:url(images/list_%2_tab_selected%3.png);}"
             "QTabBar::tab:%1:!selected{color:rgba(255,255,255,60%);"
             "border-image:url(images/list_%2_tab_not_selected.png);}")
      .arg(position, side, selected_suffix);
}

QString TabStyle(int tab_width, const char* selected_suffix) {
  return QString(
             "QTabWidget::pane{border:none;}"
             "QTabWidget QStackedWidget{background:transparent;}"
             "QTabBar::tab{width:%1px;font-size:14px;background:transparent;border:1px;"
             "padding-left:12px;padding-bottom:10px;}")
             .arg(tab_width) +
         TabRules("first", "left", selected_suffix) + TabRules("last", "right", selected_suffix);
}

}  // namespace

// Static initialisers in other source files must not read these strings, as the order between
// files is not fixed.
const QString g_two_tab = TabStyle(143, "");
const QString g_three_tab = TabStyle(87, "_long") + TabRules("middle", "middle", "");

}  // namespace client_mirel
