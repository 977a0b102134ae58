/*
 * Builds the bar of a call: a clock above two device switches with the hang-up button between
 * them. enterSuccess enables the three buttons and startTime runs the clock, and neither depends
 * on the other. A click on a switch changes its stored state and face at once, then sends the new
 * state and a notice to the call window's route. updateInfo sets the same state from outside
 * through the same setOpen, so one `open` flag per device serves both paths.
 */
#include "view/call/talking/voip_main_talking_form_ui.h"

#include <QTime>

#include "base_view/base_view.h"
#include "manager/payload.h"
#include "meeting_application/routes.h"
#include "view/call/common/call_button.h"
#include "view/call/common/call_events.h"
#include "view/common/form_parts.h"

namespace client_mirel {

// What differs between the two switches. The icons show the state a device is in, and the last two
// keys name the notice for the state just entered.
struct DeviceSwitchLook {
  const CallButtonShape* shape;
  QRect caption_rect;
  ViewEventCode event;
  const char* caption_key;
  const char* open_icon;
  const char* closed_icon;
  const char* opened_key;
  const char* closed_key;
};

namespace {

// Shorter than a second, so that a slightly late tick skips no second: ticks at 800, 1600, 2400
// and 3200 ms show 0, 1, 2 and 3.
constexpr std::chrono::milliseconds kClockPeriod{800};

// Switch::look is a reference to one of these tables, so they need static storage to outlive the
// forms.
const DeviceSwitchLook kMicrophone = {
    &call_shape::kMicrophone,          {6, 30, 70, 24},
    talk_event::kMicrophone,           "meeting_voip_voice",
    "images/icon-microphone-line.svg", "images/icon-microphone-close-line.svg",
    "meeting_voip_micro_open",         "meeting_voip_micro_close"};
const DeviceSwitchLook kCamera = {&call_shape::kCamera,         {3, 30, 70, 24},
                                  talk_event::kCamera,          "meeting_voip_camera",
                                  "images/icon-video-line.svg", "images/icon-video-close-line.svg",
                                  "meeting_voip_camera_open",   "meeting_voip_camera_close"};

}  // namespace

VoipMainTalkingFormUI::VoipMainTalkingFormUI()
    : microphone_{kMicrophone},
      camera_{kCamera},
      hang_up_(new CallButton(call_shape::kRed, call_icon::kReject, "meeting_voip_hangup", kDiscCaption)),
      clock_(NewLabel("label_021")) {
  setObjectName("VoipMainTalkingForm");
  setFixedHeight(140);
  for (Switch* device : {&microphone_, &camera_}) {
    const DeviceSwitchLook& look = device->look;
    // The open icon matches the initial `open = true`. With another face here, a first
    // setOpen(true) would return early and leave it wrong.
    device->button = new CallButton(*look.shape, look.open_icon, look.caption_key, look.caption_rect);
    // Captures a pointer to the member itself, not to the loop's variable, so it stays valid as
    // long as the form.
    connect(device->button, &QToolButton::clicked, this, [device] { flip(*device); });
  }
  hang_up_->onSingleClick(this,
                          [] { View::notifyPath(route::kVoipMain, talk_event::kHangUp, MakeVariantMap()); });

  auto* frame = NewFrame("frame");
  NewColumn(this)->addWidget(frame);
  auto* column = NewColumn(frame, {80, 0, 80, 0});
  auto* clock_row = NewRow(nullptr, {0, 0, 0, 20});
  clock_row->addStretch();
  clock_row->addWidget(clock_);
  clock_row->addStretch();
  column->addLayout(clock_row);
  // The two switches are shorter than the hang-up button and sit level with its top.
  const auto switch_column = [](CallButton* button) {
    // This layout has no owner yet; the button gets its parent when `column` takes in the finished
    // row of buttons.
    auto* stack = NewColumn(nullptr);
    stack->addWidget(button);
    stack->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    return stack;
  };
  auto* buttons = NewRow(nullptr);
  buttons->addLayout(switch_column(microphone_.button));
  buttons->addStretch();
  buttons->addWidget(hang_up_);
  buttons->addStretch();
  buttons->addLayout(switch_column(camera_.button));
  column->addLayout(buttons);
  column->addSpacerItem(new QSpacerItem(20, 58, QSizePolicy::Minimum, QSizePolicy::Expanding));
  for (CallButton* button : {microphone_.button, hang_up_, camera_.button}) button->setEnabled(false);

  // Reads the elapsed time instead of counting ticks, so delays do not add up. The label stays
  // empty until the first tick.
  clock_timer_.callOnTimeout(
      this, [this] { clock_->setText(ClockText(std::chrono::milliseconds(talk_time_.elapsed()))); });
}

void VoipMainTalkingFormUI::enterSuccess() {
  for (CallButton* button : {microphone_.button, hang_up_, camera_.button}) button->setEnabled(true);
}

// A second call starts the clock again from zero.
void VoipMainTalkingFormUI::startTime() {
  talk_time_.start();
  clock_timer_.start(kClockPeriod);
}

QString VoipMainTalkingFormUI::ClockText(std::chrono::milliseconds talk_time) {
  // The remainder is below 86,400,000 ms, so it fits an int and is a valid time of day. 90,061,000
  // ms (25:01:01) leaves 3,661,000 and gives "01:01:01".
  const auto within_day = talk_time % std::chrono::hours(24);
  return QTime::fromMSecsSinceStartOfDay(static_cast<int>(within_day.count())).toString("hh:mm:ss");
}

void VoipMainTalkingFormUI::updateInfo(const VariantPtr& devices) {
  setOpen(microphone_, Entry(devices, "b_micro_open").asBool());
  setOpen(camera_, Entry(devices, "b_camera_open").asBool());
}

void VoipMainTalkingFormUI::setOpen(Switch& device, bool open) {
  // An unchanged state leaves the button alone. No event is sent from here, so a refresh through
  // updateInfo cannot come back as a new request.
  if (std::exchange(device.open, open) == open) return;
  device.button->setFace(open ? device.look.open_icon : device.look.closed_icon, device.look.caption_key,
                         device.look.caption_rect);
}

// Does not wait for the manager; the next refresh corrects a switch that was not made.
void VoipMainTalkingFormUI::flip(Switch& device) {
  const bool open = !device.open;
  setOpen(device, open);
  View::notifyPath(route::kVoipMain, device.look.event, MakeVariantMap({{"b_open", open}}));
  // `open` is already the new state: a click on an open device sends "b_open" false and the notice
  // of closed_key.
  const std::string notice = LocalizedUtf8(open ? device.look.opened_key : device.look.closed_key);
  View::notifyPath(route::kVoipMain, view_event::kToast,
                   MakeVariantMap({{"messageType", true}, {"message", notice}}));
}

}  // namespace client_mirel
