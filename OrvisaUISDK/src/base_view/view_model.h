#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "base_view/variant.h"

namespace client_mirel {

class View;

using ViewModelActionId = int;
using PropertyKey = std::string;
using PropertyHandler = std::function<void(VariantPtr old_value, VariantPtr new_value)>;

/// A screen's state and its link to the managers. Made with `std::make_shared`; UI thread only.
class ViewModel : public std::enable_shared_from_this<ViewModel> {
 public:
  virtual ~ViewModel() = default;

  /// Runs whether or not the model is active.
  virtual void action(ViewModelActionId id, VariantPtr value);
  /// False for an id that the model does not know.
  virtual bool actionImpl(ViewModelActionId id, VariantPtr value) = 0;
  virtual void activate() { active_ = true; }
  virtual void inactivate() { active_ = false; }
  virtual void toast(VariantPtr value);

  /// Ignored while the model is active, and for a key that has a handler already.
  void bind(const PropertyKey& key, PropertyHandler handler);
  /// Stores the pointer itself. With `notify`, an active model hands the key's handler the old
  /// value and a copy of the new one, unless both are the same object. Nothing is replayed later.
  void setProperty(const PropertyKey& key, VariantPtr value, bool notify = true);

 private:
  friend class View;

  std::weak_ptr<View> view_;
  std::unordered_map<PropertyKey, PropertyHandler> handlers_;
  std::unordered_map<PropertyKey, VariantPtr> values_;
  bool active_ = false;
};

inline constexpr char kToastProperty[] = "show_toast";

}  // namespace client_mirel
