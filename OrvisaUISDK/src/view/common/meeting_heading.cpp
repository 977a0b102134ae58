/*
 * Builds a heading, with a logo beside the topic and host lines, and a small mark of an icon and a
 * text. The setters change children made in the constructors, so they can be called in any order
 * and again.
 */
#include "view/common/meeting_heading.h"

#include "base_view/style_sheets.h"
#include "view/common/form_parts.h"

namespace client_mirel {

MeetingHeading::MeetingHeading()
    : logo_(NewIcon("label_logo", 28)),
      topic_(new ElidedLabel("label_001")),
      host_(new ElidedLabel("label_004")) {
  QVBoxLayout* texts = NewColumn(nullptr);
  texts->addStretch();
  texts->addWidget(topic_);
  texts->addWidget(host_);
  texts->addStretch();
  QHBoxLayout* row = NewRow(this, {}, 10);
  row->addWidget(logo_);
  row->addLayout(texts, 1);
}

void MeetingHeading::setLogo(const QString& path) {
  // A path that does not load keeps the logo and style shown so far.
  if (QPixmap(path).isNull()) return;
  Restyle(logo_, "label_host_logo");
  logo_->setPixmap(QIcon(path).pixmap(logo_->size()));
}

void MeetingHeading::setTopic(const QString& topic) { topic_->setText(topic); }

void MeetingHeading::setHostName(const QString& name) {
  host_->setText(Localized("meeting_window_host", name));
  // Tests the name and not the label's text, which holds the whole formatted phrase. The stretches
  // then centre the topic alone.
  host_->setHidden(name.isEmpty());
}

StatusMark::StatusMark(const char* style, const char* icon_style, const QString& text)
    : text_(NewLabel("label_016", text)) {
  setObjectName(style);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setFixedHeight(24);
  QHBoxLayout* row = NewRow(this, {6, 0, 8, 0}, 4);
  row->addWidget(NewIcon(icon_style, 16));
  row->addWidget(text_);
}

void StatusMark::setText(const QString& text) { text_->setText(text); }

}  // namespace client_mirel
