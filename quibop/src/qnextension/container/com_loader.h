#pragma once

#include <cstddef>
#include <string>

#include "qnextension/container/checked_library.h"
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
  std::string m_szModuleName;
  HMODULE m_hMod = nullptr;
};

/// One component module.
class CComLoader final : public IImpModuleBase {
 public:
  /// Loads the library by its real path. Fails, and leaves nothing open, unless it is a component module and
  /// the loader either mapped the checked file or handed back an object that the process held already by the
  /// library's name.
  BOOL LoadCom(const CheckedLibrary& library);
  /// The last `LoadCom` found another file newly mapped than the checked one.
  bool replaced() const { return replaced_; }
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
  bool replaced_ = false;
};
