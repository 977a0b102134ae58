#include "base_view/common/control/custom_head_form.h"

#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <utility>

namespace client_mirel {
namespace {

constexpr char kDefaultAvatar[] = "res/images/image_head/default_head_avatar.png";

QImage LoadScaled(const QString& path, const QSize& size, Qt::AspectRatioMode mode) {
  const QImage image = CustomHeadForm::fileExists(path) ? QImage(path) : QImage();
  return image.isNull() ? image : image.scaled(size, mode, Qt::SmoothTransformation);
}

void TurnGrey(QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      const int grey = qGray(pixel);
      image.setPixel(x, y, qRgba(grey, grey, grey, qAlpha(pixel)));
    }
  }
}

}  // namespace

CustomHeadForm::CustomHeadForm(int width, int height, QWidget* parent)
    : QWidget(parent), portrait_size_(width, height) {
  setWindowFlags(Qt::FramelessWindowHint);
  onModifyUI();
}

void CustomHeadForm::onModifyUI() {
  shadow_label_ = new QLabel(this);
  head_label_ = new QLabel(this);
  click_button_ = new QPushButton(this);
  click_button_->setStyleSheet("QPushButton{border:none;outline:none;}");
  reSize(portrait_size_.width(), portrait_size_.height());
  head_path_ = kDefaultAvatar;
  connect(click_button_, &QPushButton::clicked, this, &CustomHeadForm::signalHeadIsClicked);
  connect(this, &CustomHeadForm::signalSetHeadImage, this, &CustomHeadForm::slotSetHeadImage);
}

void CustomHeadForm::reSize(int width, int height) {
  portrait_size_ = {width, height};
  for (QWidget* layer : std::initializer_list<QWidget*>{this, shadow_label_, head_label_, click_button_}) {
    layer->setFixedSize(portrait_size_);
  }
  dirty_ = true;
}

void CustomHeadForm::setShadowImage(const std::wstring& path, int left, int top, int right, int bottom) {
  portrait_position_ = {left, top};
  setFixedSize(portrait_size_.grownBy({left, top, right, bottom}));
  shadow_label_->setFixedSize(size());
  shadow_label_->setStyleSheet(QString("QLabel{border-image:url(%1)}").arg(QString::fromStdWString(path)));
  dirty_ = true;
}

void CustomHeadForm::setMaskImage(const std::wstring& path) {
  mask_path_ = QString::fromStdWString(path);
  dirty_ = true;
}

void CustomHeadForm::setBorderImage(const std::wstring& path) {
  border_path_ = QString::fromStdWString(path);
  dirty_ = true;
}

void CustomHeadForm::setBorder(int width, const QColor& color) {
  border_width_ = width;
  border_color_ = color;
  dirty_ = true;
}

void CustomHeadForm::setWhite(bool grey) {
  grey_ = grey;
  dirty_ = true;
}

bool CustomHeadForm::setLocalHeadImage(const std::wstring& path) {
  if (path.empty()) {
    head_path_ = kDefaultAvatar;
    dirty_ = true;
  } else if (!useHead(QString::fromStdWString(path))) {
    return false;
  }
  update();
  return true;
}

bool CustomHeadForm::slotSetHeadImage(std::string path) { return useHead(QString::fromStdString(path)); }

bool CustomHeadForm::useHead(const QString& path) {
  if (!fileExists(path)) return false;
  head_path_ = path;
  dirty_ = true;
  return true;
}

void CustomHeadForm::setHeadImage(const std::wstring& path, const std::string& /*key*/,
                                  const std::function<void(std::string)>& /*callback*/) {
  if (!path.empty()) head_path_.clear();
}

void CustomHeadForm::setQuickHeadImage(const std::wstring& /*path*/, const std::string& /*key*/) {
  head_path_.clear();
}

bool CustomHeadForm::fileExists(const QString& path) { return QFileInfo(path).isFile(); }

void CustomHeadForm::paintEvent(QPaintEvent* /*event*/) {
  if (!std::exchange(dirty_, false) || portrait_size_.isEmpty()) return;
  if (!fileExists(head_path_)) head_path_ = kDefaultAvatar;
  head_label_->setPixmap(QPixmap::fromImage(compose()));
  head_label_->move(portrait_position_);
}

QImage CustomHeadForm::compose() const {
  const int side = std::min(portrait_size_.width(), portrait_size_.height());
  const QImage head = LoadScaled(head_path_, {side, side}, Qt::KeepAspectRatioByExpanding);
  const QImage mask = LoadScaled(mask_path_, portrait_size_, Qt::KeepAspectRatio);
  const QImage border = LoadScaled(border_path_, portrait_size_, Qt::KeepAspectRatio);

  QImage canvas(portrait_size_, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  if (!mask.isNull()) {
    painter.drawImage(0, 0, mask);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  }
  painter.drawImage(0, 0, head);
  if (!border.isNull()) {
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, border);
  }
  if (border_width_ != 0) {
    // The outer half of the pen falls outside the canvas or the mask.
    painter.setPen(QPen(border_color_, 2 * border_width_));
    painter.drawEllipse(canvas.rect());
  }
  painter.end();
  if (grey_) TurnGrey(canvas);
  return canvas;
}

}  // namespace client_mirel
