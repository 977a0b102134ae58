/*
 * Shows third-party apps as a row of tiles that scrolls sideways once it is wider than the panel
 * allows. Tiles are built from the app records, and a picture that arrives later finds its tile by
 * the icon's key. A click on a tile reports the app's address to the view and closes the panel.
 */
#include "view/controls/meeting_third_party_ui.h"

#include <QListWidget>
#include <algorithm>

#include "OrvisaUISDK/meeting_records.h"
#include "base_view/common/control/px_image.h"
#include "base_view/view_helper.h"
#include "view/common/form_parts.h"
#include "view/common/payload_reader.h"
#include "view/controls/control_events.h"

namespace client_mirel {
namespace {

// The panel's 311 px less two margins of 20 leave 271 for the list.
constexpr int kWidestList = 270;
// A requested y of 600 puts the panel's top at 454, and its bottom, 166 px lower, at 620.
constexpr int kRiseAboveAnchor = 146;
constexpr int kNamePx = 14;

}  // namespace

MeetingThirdPartyItemUI::MeetingThirdPartyItemUI(const OVUISDK::ThirdAppInfo& app)
    : picture_(new QPXImage(true)), icon_(app.icon), app_url_(app.app_url) {
  setObjectName("ThirdPartyItemForm");
  setFixedSize(kSize);
  picture_->setFixedSize(44, 44);
  setIconPath(app.icon_path);
  // The name may use the tile's whole width, where the picture keeps 8 px to either side: a name of
  // four Chinese characters would not fit between those margins.
  const QFontMetrics metrics(getTextFont(kNamePx));
  // The name is cut with the metrics of `kNamePx`, so the label has to be drawn at that size for
  // the cut to fit the tile.
  QLabel* name = NewLabel(
      "label_100", metrics.elidedText(QString::fromStdString(app.name), Qt::ElideRight, kSize.width()));
  name->setAlignment(Qt::AlignCenter);
  name->setFixedHeight(16);

  auto* column = NewColumn(this, {}, 12);
  column->addWidget(picture_, 0, Qt::AlignHCenter);
  column->addWidget(name);
}

void MeetingThirdPartyItemUI::setIconPath(const std::string& path) {
  // An empty path keeps the present picture; `updateAppIconPicture` can supply one later.
  if (!path.empty()) picture_->setImage(QString::fromStdString(path));
}

void MeetingThirdPartyUI::setupUi(VariantPtr /*value*/) {
  setObjectName("ThirdPartyForm");
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedSize(311, 166);

  list_ = NewNamed<QListWidget>("listWidget");
  list_->setStyleSheet(
      "QListWidget{background-color:transparent;}"
      "QListWidget::item::selected{background-color:transparent;}"
      "QListWidget::item::hover{background-color:transparent;}");
  list_->setFrameShape(QFrame::NoFrame);
  list_->setFocusPolicy(Qt::NoFocus);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->setFlow(QListView::LeftToRight);
  // The list takes no width until `initItems` has counted its tiles.
  list_->setFixedWidth(0);
  connect(list_, &QListWidget::itemClicked, this, &MeetingThirdPartyUI::slotItemClicked);

  QFrame* frame = NewFillingFrame("frame_bk_4", this);
  // The frame fills the panel, and without tracking it would get mouse movements only while a
  // button is held.
  frame->setMouseTracking(true);
  auto* column = NewColumn(frame, {20, 25, 20, 20}, 20);
  column->addWidget(NewLabel("label_027", Localized("meeting_third_party_list")));
  column->addWidget(list_, 1, Qt::AlignLeft);
}

void MeetingThirdPartyUI::initItems(const VariantPtr& apps) {
  constexpr QSize kTile = MeetingThirdPartyItemUI::kSize;
  // Tiles of an earlier list stay; the width follows this one alone.
  int added = 0;
  for (const Variant& entry : ArrayOf(apps, "apps")) {
    const auto* app = static_cast<const OVUISDK::ThirdAppInfo*>(entry.asVoidPt());
    // A null entry gets no tile and adds nothing to the width.
    if (!app) continue;
    auto* item = new QListWidgetItem(list_);
    // The list lays out its items by their hints and does not ask the tile placed on them.
    item->setSizeHint(kTile);
    list_->setItemWidget(item, new MeetingThirdPartyItemUI(*app));
    ++added;
  }
  // If tiles were 60 px wide, three would make the list 180 wide, while five would need 300 and be
  // held at 270, with the rest reached by scrolling.
  list_->setFixedWidth(std::min(added * kTile.width(), kWidestList));
}

void MeetingThirdPartyUI::updateAppIconPicture(const VariantPtr& picture) {
  // The search has to be recursive, as it is by default, because item widgets are children of the
  // list's viewport. Tiles that share an icon key all get the picture.
  for (MeetingThirdPartyItemUI* tile : list_->findChildren<MeetingThirdPartyItemUI*>()) {
    if (tile->icon() == TextOf(picture, "app_icon").toStdString()) {
      tile->setIconPath(TextOf(picture, "app_pic").toStdString());
    }
  }
}

void MeetingThirdPartyUI::setPanelVisible(const VariantPtr& request) {
  // Moving comes before opening, so the panel does not show at its old place first. A missing
  // coordinate reads as 0.
  move(static_cast<int>(NumberOf(request, "panel_x")),
       static_cast<int>(NumberOf(request, "panel_y")) - kRiseAboveAnchor);
  setOpen(FlagOf(request, "panel_show"));
}

void MeetingThirdPartyUI::slotItemClicked(QListWidgetItem* item) {
  const auto* tile = qobject_cast<MeetingThirdPartyItemUI*>(list_->itemWidget(item));
  // An item without a tile has no address to report, so the click is ignored and the panel stays
  // open.
  if (!tile) return;
  notifyView(apps_event::kAppChosen, MakeVariantMap({{"app_url", tile->appUrl()}}));
  hidePanel();
}

}  // namespace client_mirel
