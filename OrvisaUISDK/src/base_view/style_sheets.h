#pragma once

#include <QString>

class QWidget;

namespace client_mirel {

/// The bundled sheet ":/qss/<name>.qss"; empty when there is none.
QString BundledStyleSheet(const QString& name);

/// The sheet to install on the application: the bundled ones, in order of precedence.
QString ApplicationStyleSheet();

/// The sheets select by object name. Gives the widget another one, and its look with it.
void Restyle(QWidget* widget, const QString& object_name);

}  // namespace client_mirel
