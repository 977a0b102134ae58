#include "base_view/common/control/px_shadow_window.h"

#include <QMoveEvent>
#include <QResizeEvent>

#include "base_view/common/control/custom_shadow_effect.h"

namespace client_mirel {
namespace {

constexpr int kDistance = 50;
constexpr int kBlurRadius = 12;
constexpr int kMargin = kDistance + kBlurRadius;
constexpr QColor kColor(0, 0, 0, 80);

}  // namespace

PXShadowWindow::PXShadowWindow(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setWindowFlags(windowFlags() | Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_DeleteOnClose);
}

void PXShadowWindow::bindToWidget(QWidget* target) {
  if (!target) return;
  target->installEventFilter(this);

  auto* effect = new CustomShadowEffect;
  effect->setBlurRadius(kBlurRadius);
  effect->setDistance(kDistance);
  effect->setColor(kColor);
  panel_ = new QWidget(this);
  panel_->setAutoFillBackground(true);
  panel_->move(kMargin, kMargin);
  panel_->setGraphicsEffect(effect);
  panel_->show();

  adjustPostion(target, target->pos());
  adjustSize(target, target->size());
  installEventFilter(target);
}

void PXShadowWindow::adjustPostion(QWidget* target, const QPoint& pos) {
  if (target) move(pos - QPoint(kMargin, kMargin));
}

void PXShadowWindow::adjustSize(QWidget* target, const QSize& size) {
  if (!target) return;
  setFixedSize(size + QSize(2 * kMargin, 2 * kMargin));
  if (panel_) panel_->setFixedSize(size);
}

bool PXShadowWindow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Move:
      adjustPostion(qobject_cast<QWidget*>(watched), static_cast<QMoveEvent*>(event)->pos());
      break;
    case QEvent::Resize:
      adjustSize(qobject_cast<QWidget*>(watched), static_cast<QResizeEvent*>(event)->size());
      break;
    case QEvent::Destroy:
      deleteLater();
      break;
    case QEvent::Show:
      show();
      break;
    case QEvent::Hide:
      hide();
      break;
    case QEvent::Close:
      close();
      break;
    default:
      break;
  }
  return false;
}

}  // namespace client_mirel
