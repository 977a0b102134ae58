#include "view/call/talking/voip_main_forms.h"

#include <QPainter>

#include "manager/payload.h"
#include "meeting_application/routes.h"
#include "view/call/common/call_button.h"
#include "view/call/common/call_events.h"
#include "view/call/common/call_screen_ui.h"
#include "view/call/talking/voip_main_talking_form_ui.h"
#include "view/common/form_parts.h"

namespace client_mirel {

CallSizeForm::CallSizeForm(const char* name, VoipHeaderFormUI::Size header_size, QWidget* parent)
    : QWidget(parent),
      header_(new VoipHeaderFormUI(header_size)),
      column_(NewColumn(this, {10, 10, 10, 10})),
      corner_(NewRow(nullptr, {0, 0, 4, 4}, 12)) {
  setObjectName(name);
  corner_->addStretch();
  column_->addLayout(corner_);
  header_->hide();
}

void CallSizeForm::addSizeButton(QToolButton* button, void (CallSizeForm::*signal)(bool), bool value) {
  corner_->addWidget(button);
  connect(button, &QToolButton::clicked, this, [this, signal, value] { emit(this->*signal)(value); });
}

void CallSizeForm::updateInfo(const VariantPtr& party) {
  header_->setVisible(!Entry(party, "camera_open").asBool());
  header_->updateInfo(party);
}

CallBarForm::CallBarForm(const char* name, VoipHeaderFormUI::Size header_size, const char* button_prefix,
                         QWidget* parent)
    : CallSizeForm(name, header_size, parent), bar_(new VoipMainTalkingFormUI(button_prefix)) {
  header_->setContentsMargins(30, 0, 0, 0);
  column_->addWidget(header_);
  column_->addStretch();
  column_->addWidget(bar_);
}

void CallBarForm::paintEvent(QPaintEvent* /*event*/) {
  const QRect area(QPoint(0, bar_->y() - bar_->height() / 2), rect().bottomRight());
  QLinearGradient veil(area.topLeft(), area.bottomLeft());
  veil.setStops({{0, CallBackdrop(0)}, {0.4, CallBackdrop(120)}, {1, CallBackdrop(190)}});
  QPainter(this).fillRect(area, veil);
}

void CallBarForm::enterSuccess() { bar_->enterSuccess(); }

void CallBarForm::startTime() { bar_->startTime(); }

void CallBarForm::udpateBtnsInfo(const VariantPtr& devices) { bar_->updateInfo(devices); }

VoipMainFormUI::VoipMainFormUI(QWidget* parent)
    : CallBarForm("VoipMainForm", VoipHeaderFormUI::kLarge, "voip_", parent) {
  setFixedSize(kCallPanelSize);
  addSizeButton(MakeSizeButton("voip_full", true), &CallSizeForm::signalChangeWinFull, true);
  addSizeButton(MakeSizeButton("voip_mini", false), &CallSizeForm::signalChangeWinSize, true);
}

VoipMainFullFormUI::VoipMainFullFormUI(QWidget* parent)
    : CallBarForm("VoipMainFullForm", VoipHeaderFormUI::kCompact, "voip_full_", parent) {
  addSizeButton(MakeSizeButton("voip_full_restore", false), &CallSizeForm::signalChangeWinFull, false);
  enterSuccess();
}

VoipMainMiniFormUI::VoipMainMiniFormUI(QWidget* parent)
    : CallSizeForm("VoipMainMiniForm", VoipHeaderFormUI::kCompact, parent) {
  setFixedSize(kMiniPanelSize);
  addSizeButton(MakeSizeButton("voip_mini_restore", true), &CallSizeForm::signalChangeWinSize, false);
  auto* hang_up = new CallButton("voip_mini_hangup", CallButton::kSmallRedDisc, call_icon::kReject, nullptr);
  hang_up->onSingleClick(this,
                         [] { View::notifyPath(route::kVoipMain, talk_event::kHangUp, MakeVariantMap()); });
  column_->addStretch();
  column_->addWidget(header_);
  column_->addStretch();
  column_->addWidget(hang_up, 0, Qt::AlignHCenter);
  column_->addSpacing(10);
}

}  // namespace client_mirel
