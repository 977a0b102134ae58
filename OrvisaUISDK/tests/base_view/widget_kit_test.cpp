#include <gmock/gmock.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "base_view/common/control/custom_head_form.h"
#include "base_view/common/control/custom_menu.h"
#include "base_view/common/control/px_avatar.h"
#include "base_view/common/control/px_button_edit.h"
#include "base_view/common/control/px_interactive_label.h"
#include "base_view/common/control/px_nine_patch_label.h"
#include "base_view/common/control/px_red_point_button.h"
#include "base_view/common/control/px_search_edit.h"
#include "base_view/common/control/px_shadow_window.h"
#include "base_view/common/control/px_slide_check_box.h"
#include "base_view/common/control/sequence_img_control.h"
#include "support/ui.h"
#include "testing/temp_dir.h"

namespace client_mirel {
namespace {

using test_support::ColorAt;
using test_support::ProcessEventsUntil;
using test_support::ShowAndWait;
using testing::ElementsAre;

const QColor kBlue(0x32, 0x96, 0xFA);

class WidgetKit : public testing::Test {
 protected:
  QString Picture(const char* name, const QColor& color) const {
    const QString path = QString::fromStdString(dir_.Path(name).value());
    QImage image(30, 30, QImage::Format_RGB32);
    image.fill(color);
    EXPECT_TRUE(image.save(path));
    return path;
  }

 private:
  test_support::TempDir dir_;
};

TEST_F(WidgetKit, AvatarShowsItsWordingUntilItHasAPictureAndRereadsOnlyWhenTold) {
  QPXAvatar avatar(false);
  avatar.resize(60, 60);
  avatar.setImageWording("AB");
  EXPECT_EQ(ColorAt(avatar, {30, 5}), kBlue);

  const QString path = Picture("avatar.png", Qt::red);
  avatar.setImage(path);
  EXPECT_EQ(ColorAt(avatar, {30, 5}), Qt::red);
  EXPECT_NE(ColorAt(avatar, {5, 5}), Qt::red);
  Picture("avatar.png", Qt::green);
  EXPECT_EQ(ColorAt(avatar, {30, 5}), Qt::red);
  avatar.setImage(path);
  EXPECT_EQ(ColorAt(avatar, {30, 5}), Qt::green);
}

TEST_F(WidgetKit, ReleaseOutsideClicksAnAvatarButNotALabel) {
  QPXAvatar avatar(true);
  PXInteractiveLabel label;
  QSignalSpy avatar_clicks(&avatar, &QPXAvatar::clicked);
  QSignalSpy label_clicks(&label, &PXInteractiveLabel::clicked);
  for (QWidget* widget : std::initializer_list<QWidget*>{&avatar, &label}) {
    widget->resize(40, 40);
    QTest::mouseClick(widget, Qt::LeftButton);
    QTest::mousePress(widget, Qt::LeftButton);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, {50, 50});
  }
  EXPECT_EQ(avatar_clicks.size(), 2);
  EXPECT_EQ(label_clicks.size(), 1);
}

TEST_F(WidgetKit, OnlyTheEyeButtonMasksTheEdit) {
  PXButtonEdit with_eye;
  PXButtonEdit with_text("Send");
  QSignalSpy clicks(&with_text, &PXButtonEdit::buttonClicked);
  for (const auto mode : {QLineEdit::Password, QLineEdit::Normal}) {
    with_eye.findChild<QPushButton*>()->click();
    with_text.findChild<QPushButton*>()->click();
    EXPECT_EQ(with_eye.echoMode(), mode);
    EXPECT_EQ(with_text.echoMode(), QLineEdit::Normal);
  }
  EXPECT_EQ(with_text.findChild<QPushButton*>()->text(), "Send");
  EXPECT_EQ(clicks.size(), 2);
}

TEST_F(WidgetKit, RedPointButtonPaintsItsLayers) {
  PXRedPointButton button;
  button.resize(40, 40);
  button.setBkImage(Picture("normal.png", Qt::blue), {0, 0, 40, 40});
  button.setPressedBkImage(Picture("pressed.png", Qt::green));
  button.setImage(Picture("icon.png", Qt::yellow), {10, 10, 20, 20});
  button.setRedPoint(-1, {30, 0, 10, 10});
  EXPECT_EQ(ColorAt(button, {20, 20}), Qt::yellow);
  EXPECT_EQ(ColorAt(button, {35, 5}), Qt::blue);

  button.setRedCount(0);
  QTest::mousePress(&button, Qt::LeftButton);
  EXPECT_EQ(ColorAt(button, {35, 5}), Qt::red);
  EXPECT_EQ(ColorAt(button, {2, 2}), Qt::green);
  QTest::mouseRelease(&button, Qt::LeftButton);
  EXPECT_EQ(ColorAt(button, {2, 2}), Qt::blue);
}

TEST_F(WidgetKit, NinePatchLabelSurvivesEveryRepaint) {
  PXNinePatchLabel label;
  label.updateNinePatch(Picture("patch.png", Qt::red), 10, 10);
  label.resize(100, 50);
  for (int repaint = 0; repaint < 2; ++repaint) EXPECT_EQ(ColorAt(label, {50, 25}), Qt::red);
}

TEST_F(WidgetKit, MenuReportsAChoiceButNotALossOfFocus) {
  QWidget window;
  auto* elsewhere = new QLineEdit(&window);
  std::vector<int> choices;
  auto* menu = new MyMenu([&](int id) { choices.push_back(id); }, &window);
  for (const int id : {7, 8, 9}) menu->AddCustomMenu(id, L"row");
  ASSERT_TRUE(ShowAndWait(window));
  QApplication::setActiveWindow(&window);
  EXPECT_EQ(menu->size(), QSize(100, 120));

  CustomMenuItem* second = menu->findChildren<CustomMenuItem*>().at(1);
  second->SetHoverUI();
  EXPECT_EQ(ColorAt(*second, {2, 2}), QColor(0x44, 0x44, 0x44));
  QTest::mouseClick(second, Qt::RightButton);
  QTest::mouseClick(second, Qt::LeftButton);
  EXPECT_TRUE(menu->isHidden());

  menu->show();
  ASSERT_TRUE(menu->hasFocus());
  elsewhere->setFocus();
  EXPECT_TRUE(menu->isHidden());
  EXPECT_THAT(choices, ElementsAre(8));
}

TEST_F(WidgetKit, SearchEditOffersToClearWhileItHasText) {
  QPXSearchEidt edit;
  edit.setupUi();
  edit.resize(200, 32);
  ASSERT_TRUE(ShowAndWait(edit));
  auto* clear = edit.findChild<QToolButton*>();
  EXPECT_EQ(clear->pos(), QPoint(173, 4));
  QTest::keyClicks(&edit, "a");
  EXPECT_TRUE(clear->isVisible());
  QTest::mouseClick(clear, Qt::LeftButton);
  EXPECT_EQ(edit.text(), "");
  EXPECT_FALSE(clear->isVisible());
}

TEST_F(WidgetKit, SwitchSlidesOnAClickAnywhere) {
  PXSlideCheckBox box;
  box.setFixedSize(40, 20);
  ASSERT_TRUE(ShowAndWait(box));
  EXPECT_EQ(ColorAt(box, {10, 10}), Qt::white);
  QTest::mouseClick(&box, Qt::LeftButton, {}, {35, 10});
  EXPECT_TRUE(ProcessEventsUntil([&] { return ColorAt(box, {33, 10}) == Qt::white; }));
  EXPECT_EQ(ColorAt(box, {10, 10}), kBlue);
}

TEST_F(WidgetKit, ShadowFollowsItsTargetToTheEnd) {
  auto target = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
  target->setGeometry(100, 100, 400, 300);
  const QPointer<PXShadowWindow> shadow = new PXShadowWindow;
  shadow->bindToWidget(target.get());
  ASSERT_TRUE(ShowAndWait(*target));
  EXPECT_TRUE(shadow->isVisible());
  EXPECT_EQ(shadow->geometry(), QRect(38, 38, 524, 424));
  EXPECT_GT(ColorAt(*shadow, {61, 200}).alpha(), 0);
  test_support::SaveScreenshot(*shadow, "shadow");

  target->setGeometry(200, 150, 300, 200);
  EXPECT_TRUE(ProcessEventsUntil([&] { return shadow->geometry() == QRect(138, 88, 424, 324); }));
  EXPECT_EQ(shadow->findChild<QWidget*>()->geometry(), QRect(62, 62, 300, 200));
  target.reset();
  EXPECT_TRUE(ProcessEventsUntil([&] { return !shadow; }));
}

TEST_F(WidgetKit, HeadFormComposesItsLayers) {
  CustomHeadForm form(80, 80);
  form.setShadowImage(Picture("shadow.png", Qt::blue).toStdWString(), 4, 2, 4, 6);
  form.setBorder(2, Qt::white);
  form.setWhite(true);
  EXPECT_TRUE(form.setLocalHeadImage(Picture("head.png", Qt::red).toStdWString()));
  EXPECT_FALSE(form.setLocalHeadImage(L"missing.png"));
  ASSERT_TRUE(ShowAndWait(form));

  EXPECT_EQ(form.size(), QSize(88, 88));
  EXPECT_TRUE(ProcessEventsUntil([&] { return ColorAt(form, {44, 42}) == QColor(87, 87, 87); }));
  EXPECT_EQ(ColorAt(form, {44, 2}), Qt::white);
  EXPECT_EQ(ColorAt(form, {2, 42}), Qt::blue);
}

TEST_F(WidgetKit, AnimationLoopsInBothDirections) {
  SequenceImgControl animation;
  animation.SetAnimation({}, 0, 1);
  animation.StartClockwise();
  animation.Stop();

  QImage strip(3, 1, QImage::Format_RGB32);
  for (int frame = 0; frame < 3; ++frame) strip.setPixel(frame, 0, qRgb(frame, 0, 0));
  animation.SetAnimation(QPixmap::fromImage(strip), 3, 1);
  const auto frame = [&] { return ColorAt(animation, {0, 0}).red(); };
  const auto play = [&](void (SequenceImgControl::*tick)()) {
    std::vector<int> frames;
    for (int i = 0; i < 6; ++i) {
      (animation.*tick)();
      frames.push_back(frame());
    }
    animation.Stop();
    return frames;
  };
  EXPECT_THAT(play(&SequenceImgControl::SlotUpdateClockwise), ElementsAre(0, 1, 2, 0, 1, 2));
  EXPECT_THAT(play(&SequenceImgControl::SlotUpdateCounterclockwise), ElementsAre(0, 2, 1, 0, 0, 2));
  animation.StartClockwise();
  EXPECT_TRUE(ProcessEventsUntil([&] { return frame() == 2; }));
}

}  // namespace
}  // namespace client_mirel
