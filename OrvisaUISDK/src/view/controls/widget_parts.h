/*
 * Small factories that create a widget or layout and set its usual properties in one call. Label,
 * Button and FillingFrame all go through Named, and the frame is put in place with Box. What is
 * made without a parent belongs to the caller until a layout adopts it.
 */
#pragma once

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

/// Shorthands for building forms.
namespace client_mirel::parts {

template <class Widget>
Widget* Named(const char* object_name, QWidget* parent = nullptr) {
  auto* widget = new Widget(parent);
  widget->setObjectName(object_name);
  return widget;
}

/// Installed on `owner` unless that is null.
template <class Layout>
Layout* Box(QWidget* owner, int spacing = 0, const QMargins& margins = {}) {
  // The owner must not have a layout yet, since Qt refuses to install a second one.
  auto* layout = new Layout(owner);
  layout->setSpacing(spacing);
  layout->setContentsMargins(margins);
  return layout;
}

/// Never interprets markup.
inline QLabel* Label(const char* object_name, const QString& text = {}) {
  auto* label = Named<QLabel>(object_name);
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  return label;
}

inline QPushButton* Button(const char* object_name, const QString& text = {}, const QSize& size = {}) {
  auto* button = Named<QPushButton>(object_name);
  button->setText(text);
  button->setCursor(Qt::PointingHandCursor);
  // The default QSize is -1 by -1 and thus invalid, which leaves the size to the layout; {40, 24}
  // fixes it.
  if (size.isValid()) button->setFixedSize(size);
  return button;
}

/// Makes `frame` fill `owner`.
inline QFrame* FillingFrame(QWidget* owner, const char* object_name) {
  auto* frame = Named<QFrame>(object_name);
  Box<QVBoxLayout>(owner)->addWidget(frame);
  return frame;
}

}  // namespace client_mirel::parts
