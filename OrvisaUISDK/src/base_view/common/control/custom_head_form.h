#pragma once

#include <QWidget>
#include <functional>
#include <string>

class QLabel;
class QPushButton;

namespace client_mirel {

/// A portrait composed of a shadow, a head cut by a mask, a border picture and a ring. Changes show
/// at the next paint, which only `setLocalHeadImage` asks for.
class CustomHeadForm : public QWidget {
  Q_OBJECT

 public:
  CustomHeadForm(int width, int height, QWidget* parent = nullptr);

  void reSize(int width, int height);
  /// The form grows by the four margins, and the picture is stretched behind all of it.
  void setShadowImage(const std::wstring& path, int left, int top, int right, int bottom);
  void setMaskImage(const std::wstring& path);
  void setBorderImage(const std::wstring& path);
  void setBorder(int width, const QColor& color);
  /// Turns the portrait grey.
  void setWhite(bool grey);
  /// An empty path chooses the default avatar. False, and nothing changes, when it names no file.
  bool setLocalHeadImage(const std::wstring& path);

  // Remote pictures are not fetched: these only forget the current head.
  void setHeadImage(const std::wstring& path, const std::string& key,
                    const std::function<void(std::string)>& callback);
  void setQuickHeadImage(const std::wstring& path, const std::string& key);

  static bool fileExists(const QString& path);

 signals:
  void signalHeadIsClicked();
  void signalSetHeadImage(std::string path);

 public slots:
  bool slotSetHeadImage(std::string path);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void onModifyUI();
  bool useHead(const QString& path);
  QImage compose() const;

  QString head_path_;
  QString border_path_;
  QString mask_path_;
  QSize portrait_size_;
  bool dirty_ = true;
  QPoint portrait_position_;
  int border_width_ = 0;
  QColor border_color_;
  bool grey_ = false;
  QLabel* shadow_label_ = nullptr;
  QLabel* head_label_ = nullptr;
  QPushButton* click_button_ = nullptr;
};

}  // namespace client_mirel
