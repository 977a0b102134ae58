/*
 * Reads style sheets from Qt resources, joins them for the application, and restyles single
 * widgets by renaming them.
 */
#include "base_view/style_sheets.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QStyle>
#include <QWidget>

namespace client_mirel {

QString BundledStyleSheet(const QString& name) {
  QFile file(":/qss/" + name + ".qss");
  if (!file.open(QIODevice::ReadOnly)) return {};
  // Each byte becomes one character, so the sheets must be ASCII or Latin-1.
  return QString::fromLatin1(file.readAll());
}

QString ApplicationStyleSheet() {
  QString sheet;
  for (const char* name : {"qwidget", "qframe", "qcheckbox", "qlabel", "qtoolbutton", "qradiobutton",
                           "qpushbutton", "qlistview", "qlineedit", "qcombobox", "screens"}) {
    // Between equally specific rules the later one wins, so "screens" comes last to override the
    // others.
    sheet += BundledStyleSheet(name);
  }
  return sheet;
}

void Restyle(QWidget* widget, const QString& object_name) {
  if (widget->objectName() == object_name) return;
  widget->setObjectName(object_name);
  // Qt does not match the rules again when only the name changes; unpolishing and polishing forces
  // it to.
  widget->style()->unpolish(widget);
  widget->style()->polish(widget);
  // Makes the widget measure its borders and padding again, and repaint.
  QEvent change(QEvent::StyleChange);
  QCoreApplication::sendEvent(widget, &change);
}

}  // namespace client_mirel
