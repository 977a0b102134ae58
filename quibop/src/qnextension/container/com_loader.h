#pragma once

#include <cstddef>
#include <string>

#include "base/scoped_fd.h"
#include "quibop/component.h"

/// Opens a shared library and binds the functions that a subclass lists. Traces to standard output.
class IImpModuleBase {
 public:
  struct STFunDesc {
    const char* pFunName;
    size_t uOffFun;
  };

  virtual ~IImpModuleBase();
  /// 1, or -1 with the library closed again.
  virtual int Load();
  virtual int UnLoad();
  virtual bool IsLoaded();
  /// A function is missing; true stops the load.
  virtual bool Exception(HMODULE hModule, const char* lpProcName);
  /// Ends at the row named "null".
  virtual const STFunDesc* GetFunDefs() = 0;
  virtual bool setfuncaddress(int i, void* p) = 0;

 protected:
  TCHAR m_szModuleName[260] = {};
  HMODULE m_hMod = nullptr;
};

/// One component module.
class CComLoader final : public IImpModuleBase {
 public:
  /// Opens the library file once, following a link at this open only. False unless it is a regular file.
  bool OpenLibrary(const std::string& path);
  /// Names the opened file, whatever has been renamed over its path since: check and load through it, and
  /// what was checked is what runs. Empty until `OpenLibrary` has succeeded.
  std::string opened_path() const;
  /// Fails, and leaves nothing open, unless the library is a component module.
  BOOL LoadCom(const TCHAR* path);
  void UnloadCom();
  /// `E_FAIL` when the library is not loaded.
  HRESULT CreateInstance(const CLSID& clsid, const IID& iid, void** out);

  const STFunDesc* GetFunDefs() override;
  bool setfuncaddress(int i, void* p) override;

 private:
  enum EntryPoint { kGetClassObject, kCanUnloadNow, kRegisterServer, kUnregisterServer, kEntryPointCount };

  DefineDllGetClassObject get_class_object() const;

  void* entry_points_[kEntryPointCount] = {};
  by::com_ptr<by::IComObjectFrameworkClassFactory> m_pClassFactory;
  // The loader knows a library by the name it was opened under, so this number must not name another
  // library while this one may still be mapped: the descriptor stays open as long as the loader.
  base::ScopedFd library_;
};
