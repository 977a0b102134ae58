#pragma once

#include <QWidget>

class QLabel;

namespace client_mirel {

/// Tells the host who has applied to speak, with a link to the applications. Hidden until `startShow`.
class ApplySpeakToastUI : public QWidget {
  Q_OBJECT

 public:
  explicit ApplySpeakToastUI(QWidget* parent = nullptr);

  void setApplyUserName(const QString& name);
  /// Also fixes the width, so set the name first.
  void setApplyUserCount(long count);
  void startShow();

 public slots:
  void slotClickClose() { hide(); }
  void slotClickLink();

 private:
  void setupUi();

  QLabel* label_user_ = nullptr;
  QLabel* label_apply_speak_ = nullptr;
};

}  // namespace client_mirel
