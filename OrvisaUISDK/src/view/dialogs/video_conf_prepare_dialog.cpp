/*
 * Shows the dialog before a meeting, with a camera preview, a title field and device switches, and
 * rings when it is an invitation. The widget turns clicks, Enter and the ring timer into events;
 * the view's notify turns those into model actions or into the dialog's answer. Joining and
 * declining give an answer, while closing by itself only sends an action. Each of these ways out
 * first stops the ring, its timer and the camera.
 */
#include "view/dialogs/video_conf_prepare_dialog.h"

#include <QLineEdit>

#include "meeting_application/meeting_application.h"
#include "view/common/payload_reader.h"
#include "view/common/portrait.h"
#include "view/dialogs/camera_preview.h"
#include "view/view_model/view_model_actions.h"

namespace client_mirel {
namespace {

constexpr int kWidth = 530;
constexpr int kPreviewHeight = 270;

/// Checked while the device is on.
QPushButton* NewDeviceSwitch(const char* name, const QString& icon_stem, const char* text_key, bool on) {
  // Qt leaves no gap between a button's icon and its text.
  QPushButton* button = NewTextButton(name, ButtonLook::kSecondary, ' ' + Localized(text_key));
  QIcon icon;
  // On and Off follow the checked state, so the icon changes with the switch without further code.
  icon.addFile("images/" + icon_stem + "-line.svg", {}, QIcon::Normal, QIcon::On);
  icon.addFile("images/" + icon_stem + "-close-line.svg", {}, QIcon::Normal, QIcon::Off);
  button->setIcon(icon);
  button->setIconSize({18, 18});
  button->setCheckable(true);
  button->setChecked(on);
  return button;
}

}  // namespace

void VideoConfPrepareDialogUI::setupUi(VariantPtr value) {
  type_ = static_cast<std::uint64_t>(NumberOf(value, "prepare_dialog_type"));
  const bool invitation = type_ == kPrepareInvitation;
  // Must be set before setAvatar below, which passes it to the portrait. It stays empty when there
  // is no invitation.
  if (invitation) inviter_ = TextOf(value, "inviter_name");
  setCaption(Localized(invitation ? "meeting_prepare_invitation_title" : "meeting_prepare_title"));

  preview_ = new CameraPreview;
  preview_->setFixedHeight(kPreviewHeight);
  setAvatar(TextOf(value, "avatar_image_path"));
  title_edit_ = new QLineEdit(TextOf(value, "start_title"));
  title_edit_->setObjectName("title_edit");
  title_edit_->setProperty("look", "field");
  title_edit_->setPlaceholderText(Localized("meeting_prepare_topic"));
  // Makes a title longer than the field show its beginning rather than its end.
  title_edit_->setCursorPosition(0);
  connect(title_edit_, &QLineEdit::returnPressed, this, [this] { join(); });

  QVBoxLayout* column = NewColumn(content_area_, {24, 4, 24, 20}, 12);
  if (invitation)
    column->addWidget(new ElidedLabel("label_027", Localized("meeting_prepare_invited_by", inviter_)));
  column->addWidget(preview_);
  column->addWidget(title_edit_);
  if (const QString code = TextOf(value, "meeting_code"); !code.isEmpty()) {
    column->addWidget(new ElidedLabel("label_005", Localized("meeting_prepare_code", code)));
  }
  // Needs preview_ to exist already, because the camera switch is connected to it inside.
  column->addLayout(newButtonRow(invitation, FlagOf(value, "isVideoConference")));
  fitToWidth(kWidth);
  // The switch got its initial state before it was connected, so no toggled signal has reached the
  // preview and the camera is started here.
  preview_->setCameraOn(camera_switch_->isChecked());

  if (invitation) {
    ring_.ring();
    ring_timer_.setSingleShot(true);
    // An invitation left unanswered ends as a self-close and not as a refusal, so no {"ret":
    // false} is answered for it.
    ring_timer_.callOnTimeout([this] { closeByItself(); });
    ring_timer_.start(MeetingApplication::getCallTimeoutMilliseconds());
  }
  notifyView(kShown, value);
}

QHBoxLayout* VideoConfPrepareDialogUI::newButtonRow(bool invitation, bool video) {
  // The microphone starts on; the camera starts on only when the payload asks for a video
  // conference.
  microphone_switch_ =
      NewDeviceSwitch("microphone_switch", "icon-microphone", "meeting_prepare_microphone", true);
  camera_switch_ = NewDeviceSwitch("camera_switch", "icon-video", "meeting_prepare_camera", video);
  connect(camera_switch_, &QPushButton::toggled, preview_, &CameraPreview::setCameraOn);
  join_button_ = NewTextButton("join_button", ButtonLook::kPrimary, Localized("meeting_prepare_join"));
  connect(join_button_, &QPushButton::clicked, this, [this] { join(); });

  QHBoxLayout* row = NewRow(nullptr, {0, 8, 0, 0}, 8);
  row->addWidget(microphone_switch_);
  row->addWidget(camera_switch_);
  row->addStretch();
  if (invitation) {
    QPushButton* decline =
        NewTextButton("decline_button", ButtonLook::kDanger, Localized("meeting_prepare_decline"));
    connect(decline, &QPushButton::clicked, this, [this] { closeWindow(); });
    row->addWidget(decline);
  }
  row->addWidget(join_button_);
  return row;
}

void VideoConfPrepareDialogUI::setAvatar(const QString& path) {
  preview_->portrait().setPerson(inviter_, path);
}

void VideoConfPrepareDialogUI::join() {
  // Enter in the title field and the button both lead here; only the first call gets through, so
  // one join event is sent.
  if (std::exchange(joined_, true)) return;
  // Frees the camera before the host hears of the join and may open it. The switch keeps its
  // state, so the user's choice can still be read below.
  fallSilent();
  // Disabling the focused control would make Qt pass the focus to the next one that takes it, so
  // the dialog takes it first.
  setFocus();
  for (QWidget* control : QList<QWidget*>{title_edit_, microphone_switch_, camera_switch_, join_button_}) {
    control->setEnabled(false);
  }
  notifyView(kJoin, MakeVariantMap({{"ret", true},
                                    {"isMicMute", !microphone_switch_->isChecked()},
                                    {"isCameraMute", !camera_switch_->isChecked()},
                                    {"startTitle", title_edit_->text().toStdString()}}));
}

void VideoConfPrepareDialogUI::closeWindow() {
  // The one answer is given, but a host that never acts on it must not trap the user here.
  if (joined_) return closeByItself();
  fallSilent();
  notifyView(kDeclined);
}

void VideoConfPrepareDialogUI::closeByItself() {
  fallSilent();
  notifyView(kSelfClose, MakeVariantMap({{"type", type_}}));
}

// Can run several times for one dialog, for example on joining and again on hiding, so each step
// has to bear repetition.
void VideoConfPrepareDialogUI::fallSilent() {
  ring_.stop();
  ring_timer_.stop();
  preview_->setCameraOn(false);
}

// A disposed dialog is deleted only later, when the meeting may already want the camera.
void VideoConfPrepareDialogUI::hideEvent(QHideEvent* event) {
  // Spontaneous events come from the window system, as when the window is minimised; the ring and
  // the preview go on then.
  if (!event->spontaneous()) fallSilent();
}

void VideoConfPrepareDialog::create(VariantPtr /*value*/) {
  bindModel("VideoConfPrepareViewModel");
  activate();
}

void VideoConfPrepareDialog::notify(ViewEventCode code, VariantPtr value) {
  // Events can still come in after the widget is gone, and the cases below use it.
  if (!widget_) return;
  switch (code) {
    case router_event::kDisposeDialog:
    case router_event::kCloseSelf:
      return dispose();
    case router_event::kHeadImage:
      return widget_->setAvatar(TextOf(value, "head_image"));
    case VideoConfPrepareDialogUI::kSelfClose:
      // No answer is given and the dialog is not disposed here; it goes when a dispose or close
      // event arrives.
      return sendAction(prepare_action::kSelfClose, value);
    case VideoConfPrepareDialogUI::kDeclined:
      // The model is told to hang up before the answer reports the refusal.
      sendAction(prepare_action::kHangUp, value);
      return answer(MakeVariantMap({{"ret", false}}));
    case VideoConfPrepareDialogUI::kShown:
      return sendAction(prepare_action::kReportDAU, value);
    case VideoConfPrepareDialogUI::kJoin:
      return answer(value);
  }
}

}  // namespace client_mirel
