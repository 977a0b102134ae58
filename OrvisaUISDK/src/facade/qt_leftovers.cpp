#include "facade/qt_leftovers.h"

#include <glog/logging.h>

#include <QMediaPlayer>
#include <QPixmapCache>
#include <QPointer>
#include <QThread>
#include <QtGlobal>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_set>

// QtCore's table of hooks for debugging tools; exported, and versioned by its first two entries.
extern quintptr qtHookData[];

namespace OVUISDK::qt_leftovers {
namespace {

enum HookIndex : int { kHookDataVersion = 0, kHookDataSize = 1, kAddQObject = 3, kRemoveQObject = 4 };
using ObjectHook = void (*)(QObject*);

/// Notes the objects that the calling thread makes, and forgets those it deletes, while it lives.
/// Other threads' objects pass untouched to the hooks that were there before.
class CreationWatch {
 public:
  CreationWatch() {
    if (qtHookData[kHookDataVersion] < 1 || qtHookData[kHookDataSize] <= kRemoveQObject) return;
    thread_ = std::this_thread::get_id();
    previous_add_ = reinterpret_cast<ObjectHook>(qtHookData[kAddQObject]);
    previous_remove_ = reinterpret_cast<ObjectHook>(qtHookData[kRemoveQObject]);
    qtHookData[kAddQObject] = reinterpret_cast<quintptr>(&Added);
    qtHookData[kRemoveQObject] = reinterpret_cast<quintptr>(&Removed);
    installed_ = true;
  }
  ~CreationWatch() {
    if (!installed_) return;
    qtHookData[kAddQObject] = reinterpret_cast<quintptr>(previous_add_);
    qtHookData[kRemoveQObject] = reinterpret_cast<quintptr>(previous_remove_);
    objects_.clear();
  }
  CreationWatch(const CreationWatch&) = delete;
  CreationWatch& operator=(const CreationWatch&) = delete;

  /// The first living object, made since the watch began, that has no parent and a child of that
  /// class; itself, when `child_class` is null.
  QObject* Find(const char* object_class, const char* child_class = nullptr) const {
    for (QObject* object : objects_) {
      if (!child_class && object->inherits(object_class)) return object;
      if (child_class && object->inherits(child_class) && object->parent() && !object->parent()->parent() &&
          object->parent()->inherits(object_class)) {
        return object->parent();
      }
    }
    return nullptr;
  }

 private:
  static void Added(QObject* object) {
    if (previous_add_) previous_add_(object);
    if (std::this_thread::get_id() == thread_) objects_.insert(object);
  }
  static void Removed(QObject* object) {
    if (previous_remove_) previous_remove_(object);
    if (std::this_thread::get_id() == thread_) objects_.erase(object);
  }

  // Only one watch exists at a time, on the GUI thread; the hooks are plain functions.
  inline static std::thread::id thread_;
  inline static ObjectHook previous_add_ = nullptr;
  inline static ObjectHook previous_remove_ = nullptr;
  inline static std::unordered_set<QObject*> objects_;
  bool installed_ = false;
};

struct Leftovers {
  bool searched = false;
  QPointer<QObject> pixmap_cache;
  QPointer<QObject> resource_set_root;
};

Leftovers& TheLeftovers() {
  // Never destroyed: the objects themselves live until the process ends.
  static auto* const leftovers = new Leftovers;
  return *leftovers;
}

/// Makes both objects now, so that their making can be watched.
void Find(Leftovers& leftovers) {
  const CreationWatch watch;
  QPixmapCache::cacheLimit();
  leftovers.pixmap_cache = watch.Find("QPMCache");
  const auto player = std::make_unique<QMediaPlayer>();
  leftovers.resource_set_root = watch.Find("QObject", "QMediaPlayerResourceSetInterface");
  LOG_IF(WARNING, !leftovers.pixmap_cache || !leftovers.resource_set_root)
      << "Qt's pixmap cache or media resource root was made before the first session; a later session on "
         "another thread may not use them";
}

void TakeOver(QObject* object) {
  if (object && !object->thread()) object->moveToThread(QThread::currentThread());
}

void LetGo(QObject* object) {
  if (object && object->thread() == QThread::currentThread()) object->moveToThread(nullptr);
}

}  // namespace

void Adopt() {
  Leftovers& leftovers = TheLeftovers();
  if (!std::exchange(leftovers.searched, true)) Find(leftovers);
  TakeOver(leftovers.pixmap_cache);
  TakeOver(leftovers.resource_set_root);
}

void Release() {
  Leftovers& leftovers = TheLeftovers();
  LetGo(leftovers.pixmap_cache);
  LetGo(leftovers.resource_set_root);
}

}  // namespace OVUISDK::qt_leftovers
