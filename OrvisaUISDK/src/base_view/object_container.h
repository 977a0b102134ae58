#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace client_mirel {

template <typename T>
using ObjectCreator = std::function<std::shared_ptr<T>()>;

/// Makes objects by type name. UI thread only.
template <typename T>
class ObjectFactory {
 public:
  virtual ~ObjectFactory() = default;

  /// False, and nothing changes, when the name is taken.
  bool registerObjectCreator(const std::string& name, ObjectCreator<T> creator) {
    return creators_.emplace(name, std::move(creator)).second;
  }

  template <typename Concrete>
  bool registerType(const std::string& name) {
    return registerObjectCreator(name, [] { return std::make_shared<Concrete>(); });
  }

  /// A new object at every call; null for an unknown name.
  std::shared_ptr<T> createObject(const std::string& name) const {
    const auto creator = creators_.find(name);
    return creator == creators_.end() ? nullptr : creator->second();
  }

 private:
  std::unordered_map<std::string, ObjectCreator<T>> creators_;
};

/// Owns objects by instance name and makes them on demand. UI thread only.
template <typename T>
class ObjectContainer {
 public:
  using Instances = std::unordered_map<std::string, std::shared_ptr<T>>;

  virtual ~ObjectContainer() = default;

  /// The object kept under `instance_name`. With `create`, a missing one is made as `type_name` and
  /// kept. Null when there is none and none can be made.
  T* getObject(const std::string& instance_name, const std::string& type_name, bool create) {
    if (const auto kept = findObject(instance_name)) return kept.get();
    const std::shared_ptr<T> made = create ? factory_->createObject(type_name) : nullptr;
    if (made) instances_[instance_name] = made;
    return made.get();
  }

  /// A strong reference, for a call that may remove the object from the container.
  std::shared_ptr<T> findObject(const std::string& instance_name) const {
    const auto kept = instances_.find(instance_name);
    return kept == instances_.end() ? nullptr : kept->second;
  }

  /// Takes the object out; null when there is none.
  std::shared_ptr<T> removeObject(const std::string& instance_name) {
    auto entry = instances_.extract(instance_name);
    return entry ? std::move(entry.mapped()) : nullptr;
  }

  ObjectFactory<T>& factory() { return *factory_; }
  Instances& instances() { return instances_; }

 private:
  const std::shared_ptr<ObjectFactory<T>> factory_ = std::make_shared<ObjectFactory<T>>();
  Instances instances_;
};

}  // namespace client_mirel
