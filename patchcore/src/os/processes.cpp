#include <dlfcn.h>

#include <QDebug>
#include <QProcess>

#include "patchcore/os.h"

namespace os {
namespace {

// Unlike qDebug(), never adds a file, line or function.
QDebug Debug() { return QMessageLogger().debug(); }

}  // namespace

void LogDebug(const char* text) { Debug() << QString::fromLocal8Bit(text); }

void LogDebug(const std::string& text) { Debug() << text.c_str(); }

void* GetProcAddress(const std::string& library, const std::string& symbol) {
  Debug() << "GetProcAddress [" << library.c_str() << "][" << symbol.c_str() << "]";
  // To the loader an empty name means the program itself.
  void* const handle = ::dlopen(library.c_str(), RTLD_LAZY);
  if (!handle) {
    // Before anything else can replace the loader's message.
    const char* const error = ::dlerror();
    const std::string reason = error ? error : "";
    Debug() << "GetProcAddress dlopen failed " << reason.c_str();
    return nullptr;
  }
  Debug() << "GetProcAddress dlopen success ";
  return ::dlsym(handle, symbol.c_str());
}

bool ExecuteProcess(const std::string& program, const std::string& arguments, const std::string& note,
                    int number) {
  Debug() << "ExecuteProcess " << program.c_str() << arguments.c_str() << note.c_str() << number;
  const QStringList parts = arguments.empty() ? QStringList() : QString::fromStdString(arguments).split(' ');
  const int result = QProcess::execute(QString::fromStdString(program), parts);
  Debug() << "ExecuteProcess Ret " << result;
  return result >= 0;
}

std::string GetExecuteFileSuffix() { return {}; }

}  // namespace os
