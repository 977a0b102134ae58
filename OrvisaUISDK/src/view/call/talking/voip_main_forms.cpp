/*
 * Builds the forms that lie over the pictures of a connected call, one for each window size.
 * CallSizeForm holds what they share, a corner row of size buttons and a header. CallBarForm adds
 * the bar of call controls, while the mini form has a single hang-up button instead. Size buttons
 * merely emit signals, and the owning screen carries out the change.
 */
#include "view/call/talking/voip_main_forms.h"

#include <QStyle>

#include "manager/payload.h"
#include "meeting_application/routes.h"
#include "view/call/common/call_button.h"
#include "view/call/common/call_events.h"
#include "view/call/common/call_screen_ui.h"
#include "view/call/talking/voip_main_talking_form_ui.h"
#include "view/common/form_parts.h"

namespace client_mirel {
namespace {

// Qt's box layouts take -1 as the spacing of the current style.
constexpr int kStyleSpacing = -1;

// The style's own margins, with room below for the bottom row.
QMargins StyleMarginsAbove(const QWidget* form, int bottom) {
  const QStyle* style = form->style();
  return {style->pixelMetric(QStyle::PM_LayoutLeftMargin), style->pixelMetric(QStyle::PM_LayoutTopMargin),
          style->pixelMetric(QStyle::PM_LayoutRightMargin), bottom};
}

// Grows in height only. The layout it is added to takes ownership.
QSpacerItem* NewVerticalSpacer() {
  return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

}  // namespace

// Margins that are all zero stand for the style's own with 20 at the bottom, which is what the
// full and mini forms get. header_ is created but not placed: each derived form must add it to a
// layout, which also gives it a parent.
CallSizeForm::CallSizeForm(const char* name, VoipHeaderFormUI::Size header_size, const Frame& frame,
                           QWidget* parent)
    : QWidget(parent),
      header_(new VoipHeaderFormUI(header_size)),
      column_(NewColumn(this, frame.margins.isNull() ? StyleMarginsAbove(this, 20) : frame.margins,
                        frame.spacing)),
      corner_(NewRow(nullptr, frame.corner_margins, frame.corner_spacing)),
      stand_in_(header_) {
  setObjectName(name);
  // Pushes the buttons added later to the right end of the row.
  corner_->addStretch();
  column_->addLayout(corner_);
}

// The bool is fixed when the button is added, and the button's checked state is not used. One
// method thus serves both signals: true enters mini or full screen, false goes back to normal.
void CallSizeForm::addSizeButton(QToolButton* button, void (CallSizeForm::*signal)(bool), bool value) {
  corner_->addWidget(button);
  connect(button, &QToolButton::clicked, this, [this, signal, value] { emit(this->*signal)(value); });
}

void CallSizeForm::updateInfo(const VariantPtr& party) {
  header_->updateInfo(party);
  stand_in_.describe(Entry(party, "camera_open").asBool());
}

void CallSizeForm::setPictureShown(bool shown) { stand_in_.setPictureShown(shown); }

CallBarForm::CallBarForm(const char* name, VoipHeaderFormUI::Size header_size, const Frame& frame,
                         QMargins header_margins, QWidget* parent)
    : CallSizeForm(name, header_size, frame, parent), bar_(new VoipMainTalkingFormUI) {
  // A column of its own lets the header have margins, such as the 30 on the left in the main form,
  // without shifting the bar.
  auto* head = NewColumn(nullptr, header_margins, frame.spacing);
  head->addWidget(header_);
  column_->addLayout(head);
  column_->addSpacerItem(NewVerticalSpacer());
  column_->addWidget(bar_);
}

void CallBarForm::enterSuccess() { bar_->enterSuccess(); }

void CallBarForm::startTime() { bar_->startTime(); }

void CallBarForm::udpateBtnsInfo(const VariantPtr& devices) { bar_->updateInfo(devices); }

VoipMainFormUI::VoipMainFormUI(QWidget* parent)
    : CallBarForm("VoipMainForm", VoipHeaderFormUI::kLarge,
                  {{10, 10, 10, 10}, kStyleSpacing, {0, 0, 10, 0}, kStyleSpacing}, {30, 0, 0, 0}, parent) {
  setFixedSize(kCallPanelSize);
  addSizeButton(MakeSizeButton(true), &CallSizeForm::signalChangeWinFull, true);
  addSizeButton(MakeSizeButton(false), &CallSizeForm::signalChangeWinSize, true);
}

VoipMainFullFormUI::VoipMainFullFormUI(QWidget* parent)
    : CallBarForm("VoipMainFullForm", VoipHeaderFormUI::kCompact, {{}, 0, {}, 6}, {}, parent) {
  addSizeButton(MakeSizeButton(false), &CallSizeForm::signalChangeWinFull, false);
  // The screen's enterSuccess() reaches the main form alone, so this bar is put into the entered
  // state from the start.
  enterSuccess();
}

VoipMainMiniFormUI::VoipMainMiniFormUI(QWidget* parent)
    : CallSizeForm("VoipMainMiniForm", VoipHeaderFormUI::kCompact, {{}, 0, {}, kStyleSpacing}, parent) {
  setFixedSize(kMiniPanelSize);
  addSizeButton(MakeSizeButton(true), &CallSizeForm::signalChangeWinSize, false);
  auto* hang_up = new CallButton(call_shape::kSmallRed, call_icon::kReject, nullptr, {});
  hang_up->setAccessibleName(Localized("meeting_voip_hangup"));
  // Goes to the window by its route, not by a signal to the screen. The window's notify() passes
  // it on to the content, which tells the model and begins the exit.
  hang_up->onSingleClick(this,
                         [] { View::notifyPath(route::kVoipMain, talk_event::kHangUp, MakeVariantMap()); });
  // This spacer and its twin below share the free height evenly and so keep the header midway
  // between the corner row and the button.
  column_->addSpacerItem(NewVerticalSpacer());
  column_->addWidget(header_);
  column_->addSpacerItem(NewVerticalSpacer());
  auto* bottom = NewRow(nullptr, {}, kStyleSpacing);
  bottom->addStretch();
  bottom->addWidget(hang_up);
  bottom->addStretch();
  column_->addLayout(bottom);
}

}  // namespace client_mirel
