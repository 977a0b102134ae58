/*
 * Stands in for a dialog so that a test can drive a view model and read back what it publishes.
 * Watch connects the model, Act sends it actions, and Take or TakeTexts empties the record of one
 * key. The view calls only store their arguments in public fields, where data and answer hold the
 * latest and events grows in order.
 */
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base_view/base_router.h"

namespace client_mirel {

/// A view without a widget, which keeps what its view model publishes under the watched keys.
class WatchingView : public DialogView {
 public:
  // Has to come before Act, which goes through the model bound here. The keys are bound before
  // activate, so what activation publishes is recorded too.
  void Watch(const std::string& model_name, const std::vector<std::string>& keys) {
    bind(ViewModeFactory::Instance().createObject(model_name));
    for (const std::string& key : keys) {
      // The lambda copies key, since the loop variable refers into the caller's vector, and holds
      // this, so the view must stay where it is.
      model_->bind(
          key, [this, key](VariantPtr, VariantPtr value) { published_[key].push_back(std::move(value)); });
    }
    activate();
  }

  bool Act(int id, VariantMap payload = {}) {
    return model_->actionImpl(id, MakeVariantMap(std::move(payload)));
  }

  /// What was published under `key` since the last call.
  std::vector<VariantPtr> Take(const std::string& key) { return std::exchange(published_[key], {}); }
  /// The same in text form; null is "null".
  std::vector<std::string> TakeTexts(const std::string& key) {
    std::vector<std::string> texts;
    for (const VariantPtr& value : Take(key)) texts.push_back(value ? value->dump() : "null");
    return texts;
  }

  void create(VariantPtr value) override { data = std::move(value); }
  void showDialog(VariantPtr value, DialogResultHandler on_answer) override {
    data = std::move(value);
    answer = std::move(on_answer);
  }
  // Does not block: the dialog is answered when something calls answer.
  void doModal(VariantPtr value, DialogResultHandler on_answer) override {
    showDialog(std::move(value), std::move(on_answer));
  }
  void notify(int code, VariantPtr value) override { events.emplace_back(code, std::move(value)); }
  void show() override { visible_ = true; }
  void hide() override { visible_ = false; }
  bool isVisible() override { return visible_; }
  void close() override {}
  ViewInfo info() override { return {}; }
  QWidget* getWidget() override { return nullptr; }
  QWidget* getContainer() override { return nullptr; }

  VariantPtr data;
  DialogResultHandler answer;
  std::vector<std::pair<int, VariantPtr>> events;

 private:
  std::map<std::string, std::vector<VariantPtr>> published_;
  bool visible_ = false;
};

}  // namespace client_mirel
