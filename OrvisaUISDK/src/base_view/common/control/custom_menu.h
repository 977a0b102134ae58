#pragma once

#include <QWidget>
#include <functional>
#include <string>

class QBoxLayout;
class QFrame;
class QLabel;

namespace client_mirel {

using MenuCallback = std::function<void(int id)>;

/// One row of a `MyMenu`.
class CustomMenuItem : public QWidget {
  Q_OBJECT

 public:
  CustomMenuItem(int id, std::wstring text, MenuCallback on_click, QWidget* parent = nullptr);

  void SetNormalUI();
  void SetHoverUI();

 protected:
  void enterEvent(QEvent* /*event*/) override { SetHoverUI(); }
  void leaveEvent(QEvent* /*event*/) override { SetNormalUI(); }
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void OnModifyUI();

  QFrame* frame_ = nullptr;
  QLabel* label_ = nullptr;
  const int id_;
  const std::wstring text_;
  const MenuCallback on_click_;
};

/// A small drop-down list. It hides when a row is chosen or the focus leaves it, and can be shown
/// again.
class MyMenu : public QWidget {
  Q_OBJECT

 public:
  explicit MyMenu(MenuCallback on_choice, QWidget* parent = nullptr);

  void AddCustomMenu(int id, const std::wstring& text);

 protected:
  void showEvent(QShowEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void OnModifyUI();
  void Choose(int id);

  QFrame* frame_ = nullptr;
  QBoxLayout* item_layout_ = nullptr;
  int item_count_ = 0;
  const MenuCallback on_choice_;
};

}  // namespace client_mirel
