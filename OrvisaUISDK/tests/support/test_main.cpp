// Gives every test a private X server and an application object that is set up as the SDK's is.
// A test that starts the UI itself, through the facade, gets only the server: end the name of its
// suite with "OwnApp".

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <memory>
#include <optional>

#include "base_view/base_router.h"
#include "base_view/fonts.h"
#include "base_view/guard_closure_performer.h"
#include "base_view/style_sheets.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"
#include "testing/virtual_display.h"

namespace {

class UiEnvironment : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& test) override {
    if (!display_) display_.emplace();
    if (QString(test.test_suite_name()).endsWith("OwnApp")) return;

    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    application_ = std::make_unique<QApplication>(argc_, argv_);
    QDir::setCurrent(QApplication::applicationDirPath());
    application_->setStyleSheet(client_mirel::ApplicationStyleSheet());
    OVUISDK::InitFonts();
  }

  void OnTestEnd(const testing::TestInfo& /*test*/) override {
    if (!application_) return;
    client_mirel::ViewRouter::Instance().instances().clear();
    client_mirel::DialogContainer::Instance().instances().clear();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    client_mirel::CleanupAllQObjects();
    application_.reset();
    OVUISDK::ClearFontCache();
  }

  int argc_ = 1;
  char program_[8] = "meeting";
  char* argv_[2] = {program_, nullptr};
  std::optional<test_support::VirtualDisplay> display_;
  std::unique_ptr<QApplication> application_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Whatever desktop the developer sits at must not reach the tests.
  qputenv("QT_QPA_PLATFORM", "xcb");
  qputenv("NO_AT_BRIDGE", "1");
  qputenv("QT_LOGGING_RULES", "qt.qpa.xcb.warning=false");
  for (const char* name :
       {"QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "XDG_CURRENT_DESKTOP", "SESSION_MANAGER"}) {
    qunsetenv(name);
  }
  qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  // Without one, PulseAudio and Qt make their runtime folders in the temporary folder, where they outlive the
  // test.
  const test_support::TempDir runtime;
  const test_support::ScopedEnv runtime_variable("XDG_RUNTIME_DIR", runtime.path().value());

  testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
  auto* environment = new UiEnvironment;
  listeners.Append(environment);
  const int result = RUN_ALL_TESTS();
  delete listeners.Release(environment);
  return result;
}
