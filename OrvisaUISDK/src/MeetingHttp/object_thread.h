#pragma once

#include <functional>

class QObject;

/// Runs the task on the object's thread: at once when that is the caller's, otherwise from its event
/// loop, and not at all when the object is deleted before then.
void RunOnThreadOf(QObject* object, std::function<void()> task);
