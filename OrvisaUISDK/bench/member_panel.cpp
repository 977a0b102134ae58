// How long a refresh of the member panel holds the GUI thread with 500 members, painting included.

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <cstdio>
#include <ctime>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "base_view/fonts.h"
#include "base_view/style_sheets.h"
#include "base_view/utility/i18n/i18n_manager.h"
#include "manager/payload.h"
#include "testing/paths.h"
#include "testing/stopwatch.h"
#include "testing/virtual_display.h"
#include "view/member_panel/main_meeting_right_view_ui.h"
#include "view/member_panel/member_row.h"

namespace {

using namespace client_mirel;

constexpr int kMembers = 500;
constexpr int kRounds = 21;

/// Processor time of this thread, which other programs on the machine do not add to.
double Milliseconds(const std::function<void()>& work) {
  const auto now = [] {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return time.tv_sec * 1e3 + time.tv_nsec / 1e6;
  };
  const double start = now();
  work();
  // Twice, since laying out asks for the painting.
  QApplication::processEvents();
  QApplication::processEvents();
  return now() - start;
}

double Median(const std::function<void()>& work) {
  return test_support::MedianOf(kRounds, [&] { return Milliseconds(work); });
}

/// A figure counts only if the panel then shows the members it was sent, in their order.
void RequireShown(const MainMeetingRightViewUI& panel, const std::vector<OVFeedClient*>& online) {
  const auto* list = panel.findChild<QListWidget*>("list_in_meeting");
  std::vector<std::string> shown, sent;
  for (int i = 0; list && i < list->count(); ++i) {
    if (list->isRowHidden(i)) continue;
    const auto* row = qobject_cast<const MemberRow*>(list->itemWidget(list->item(i)));
    shown.push_back(row && row->GetClient() ? row->GetClient()->key : "");
  }
  for (const OVFeedClient* member : online) sent.push_back(member->key);
  if (shown != sent) {
    std::fprintf(stderr, "the panel does not show the members it was sent\n");
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const test_support::VirtualDisplay display;
  qputenv("QT_QPA_PLATFORM", "xcb");
  const QApplication application(argc, argv);
  // The style sheets name their icons relative to the folder of the product, as the launcher starts it.
  QDir::setCurrent(QString::fromStdString(test_support::BinPath("")));
  qApp->setStyleSheet(ApplicationStyleSheet());
  OVUISDK::InitFonts();
  I18NManager::Instance().Initialize(test_support::SourcePath("standins/host/strings/en.json"));

  std::deque<OVFeedClient> clients(kMembers + kRounds);
  std::vector<OVFeedClient*> online;
  for (OVFeedClient& client : clients) {
    client.key = client.memberUserId = std::to_string(online.size());
    client.UpdateParticipant([&](OVParticipant& record) {
      record.displayName = "Member " + client.key;
      record.memberInfo = "Ministry of Examples, department " + client.key;
    });
    // Neighbours differ, so that moving up changes every icon too.
    client.audioMuted = client.videoMuted = online.size() % 2 == 0;
    online.push_back(&client);
  }

  online.resize(kMembers);

  MainMeetingRightViewUI panel;
  panel.createQt({}, nullptr);
  panel.resize(panel.width(), 700);
  panel.show();
  const auto refresh = [&](const char* kind) {
    panel.updateMeetingInfo(MakeVariantMap({{kind, true}, {"online_array", ToArray(online)}}));
  };
  const auto change_one = [&](const char* kind) {
    clients[3].audioMuted = !clients[3].audioMuted;
    refresh(kind);
  };
  const auto one_joins_on_top = [&] {
    online.insert(online.begin(), &clients[online.size()]);
    refresh("b_refresh");
  };
  const auto first_leaves = [&] {
    online.erase(online.begin());
    refresh("b_refresh");
  };

  std::printf("%d members, ms (aim for one change: under 16; for a join or a leave: at most 8)\n", kMembers);
  std::printf("  making all rows, once         %8.2f\n", Milliseconds([&] { refresh("b_refresh"); }));
  std::printf("  lists sent again, unchanged   %8.2f\n", Median([&] { refresh("b_refresh"); }));
  std::printf("  one state changed             %8.2f\n", Median([&] { change_one("b_update"); }));
  std::printf("  one changed, lists sent again %8.2f\n", Median([&] { change_one("b_refresh"); }));
  std::printf("  one joined, all move down     %8.2f\n", Median(one_joins_on_top));
  RequireShown(panel, online);
  std::printf("  the first left, all move up   %8.2f\n", Median(first_leaves));
  RequireShown(panel, online);
}
