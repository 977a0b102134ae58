#include "base_view/view_model.h"

#include <utility>

namespace client_mirel {

void ViewModel::action(ViewModelActionId id, VariantPtr value) {
  // The action may end the screen, which drops the last other references to both.
  const auto self = weak_from_this().lock();
  const auto view = view_.lock();
  actionImpl(id, std::move(value));
}

void ViewModel::toast(VariantPtr value) { setProperty(kToastProperty, std::move(value), true); }

void ViewModel::bind(const PropertyKey& key, PropertyHandler handler) {
  if (!active_) handlers_.emplace(key, std::move(handler));
}

void ViewModel::setProperty(const PropertyKey& key, VariantPtr value, bool notify) {
  VariantPtr old_value = std::exchange(values_[key], value);
  if (!notify || !active_ || (value && value == old_value)) return;
  const auto handler = handlers_.find(key);
  if (handler == handlers_.end()) return;

  // The handler may end the screen too.
  const auto self = weak_from_this().lock();
  const auto view = view_.lock();
  handler->second(std::move(old_value), value ? MakeVariant(*value) : nullptr);
}

}  // namespace client_mirel
