/*
 * Describes loaded manifests through two abstract classes, with plain structs and enums for their
 * values. A point yields its extensions as raw pointers, while an extension refers back to its
 * point only by ID. What is needed to create an object, such as class ID, interface ID and library
 * path, is read from the extension. Callers reach the getters by their position in the class, so
 * reordering them breaks users that are not rebuilt.
 */
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "base/version.h"

#pragma GCC visibility push(default)

namespace qnextension {

struct SettingMap {
  SettingMap() = default;
  // Four arguments of one type: a swapped pair still compiles, so keep to position, size, URL,
  // open type.
  SettingMap(std::string modal_position, std::string modal_size, std::string url, std::string open_type)
      : modal_position_(std::move(modal_position)),
        modal_size_(std::move(modal_size)),
        url_(std::move(url)),
        open_type_(std::move(open_type)) {}

  std::string modal_position_;
  std::string modal_size_;
  std::string url_;
  std::string open_type_;
};

/// One extension of a manifest. The catalogue owns it until the next unload.
class Extension {
 public:
  // Lets an owner delete the object through a base pointer; those who get one from a look-up must
  // not.
  virtual ~Extension() = default;
  virtual std::string GetID() = 0;
  virtual std::string GetVersion() = 0;
  virtual std::string GetExtensionPointID() = 0;
  /// The ID of the interface that the point's users want.
  virtual std::string GetExtensionPointUUID() = 0;
  virtual std::string GetClassID() = 0;
  // Returned by value: each call gives a separate map, so take `begin()` and `end()` from one
  // stored result, never from two calls.
  virtual std::map<std::string, std::string> GetPayloads() = 0;
  /// The artifact's library, relative to the root path.
  virtual std::string GetBinPath() = 0;
  virtual std::map<std::string, std::vector<std::string>> GetConstraints() = 0;
  virtual base::FilePath GetRootPath() = 0;
  virtual SettingMap GetSetttingMap() = 0;
  virtual std::string GetResourcesPath() = 0;
  virtual bool IsSingleton() = 0;
  virtual std::string GetLibFileMD5() = 0;
  virtual std::string GetSignMD5() = 0;
};

// The fixed underlying type lets a cast hold numbers outside the list, so a `switch` still needs a
// default. Unknown is -1, not zero: `ExtensionPointType{}` is 0, which means an action.
enum ExtensionPointType : int32_t {
  ExtensionPointTypeUnkown = -1,
  ExtensionPointTypeAction = 0,
  ExtensionPointTypeNativeSPI = 1,
  ExtensioniPointTypeJSAPI = 2,
};

enum ExtensionPointPayloadMetaItemType : int32_t {
  ExtensionPointPayloadMetaItemTypeUnkown = -1,
  ExtensionPointPayloadMetaItemTypeString = 0,
  ExtensionPointPayloadMetaItemTypeBoolean = 1,
  ExtensionPointPayloadMetaItemTypeInt = 2,
};

enum ExtensionPointPermission : int32_t {
  ExtensionPointPermissionUnkown = -1,
  ExtensionPointPermissionConversation = 0,
  ExtensionPointPermissionMessage = 1,
};

// Declaring this constructor removes the default one, so a vector of items can grow by
// `emplace_back` but not by `resize`.
struct ExtensionPointPayloadMetaItem {
  ExtensionPointPayloadMetaItem(std::string key, std::string name, ExtensionPointPayloadMetaItemType type,
                                bool is_required, std::vector<std::string> options)
      : key_(std::move(key)),
        name_(std::move(name)),
        type_(type),
        is_required_(is_required),
        options_(std::move(options)) {}

  std::string key_;
  std::string name_;
  ExtensionPointPayloadMetaItemType type_;
  bool is_required_;
  std::vector<std::string> options_;
};

/// A manifest gives a point only its ID, its interface ID and its extensions; the other values are empty.
class ExtensionPoint {
 public:
  virtual ~ExtensionPoint() = default;
  virtual std::string GetID() = 0;
  virtual std::string GetName() = 0;
  virtual std::string GetDescription() = 0;
  virtual std::string GetModuleGroupID() = 0;
  virtual std::string GetModuleId() = 0;
  virtual std::string GetIid() = 0;
  virtual base::Version GetModuleVersion() = 0;
  virtual base::Version GetFoundationVersion() = 0;
  virtual std::vector<ExtensionPointPermission> GetPermissions() = 0;
  // An override must repeat this spelling exactly, or the derived class stays abstract.
  virtual ExtensionPointType GtExtensionType() = 0;
  virtual std::vector<ExtensionPointPayloadMetaItem> GetPayloadMetas() = 0;
  /// Appends.
  virtual bool GetExtensions(std::list<Extension*>& extensions) = 0;
  /// False: no point has an action.
  virtual bool Invoke() = 0;
};

}  // namespace qnextension

#pragma GCC visibility pop
