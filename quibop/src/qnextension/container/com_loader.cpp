#include "qnextension/container/com_loader.h"

#include <dlfcn.h>

#include <cstdio>
#include <memory>

#include "base/strings.h"

IImpModuleBase::~IImpModuleBase() { IImpModuleBase::UnLoad(); }

int IImpModuleBase::Load() {
  std::puts("IImpModuleBase->Load");
  m_hMod = ::dlopen(m_szModuleName.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!m_hMod) {
    ::dlerror();
    return -1;
  }
  for (const STFunDesc* row = GetFunDefs(); !base::EqualsIgnoreCaseASCII(row->pFunName, "null"); ++row) {
    void* const address = ::dlsym(m_hMod, row->pFunName);
    if (const char* error = address ? nullptr : ::dlerror()) std::puts(error);
    setfuncaddress(static_cast<int>(row->uOffFun), address);
    if (!address && Exception(m_hMod, row->pFunName)) {
      UnLoad();
      return -1;
    }
  }
  return 1;
}

int IImpModuleBase::UnLoad() {
  if (m_hMod) ::dlclose(m_hMod);
  m_hMod = nullptr;
  return 0;
}

bool IImpModuleBase::IsLoaded() { return m_hMod != nullptr; }

bool IImpModuleBase::Exception(HMODULE /*hModule*/, const char* /*lpProcName*/) {
  std::puts("IImpModuleBase->Exception");
  return true;
}

BOOL CComLoader::LoadCom(const CheckedLibrary& library) {
  std::puts("CComLoader->LoadCom");
  m_szModuleName = library.load_path();
  // An object that the process holds already by this name, such as the bridge that the host links, is handed
  // back by the load as it is, even after an upgrade has renamed a new file over its name: nothing is mapped,
  // so there is nothing to compare. Holding it keeps it from being unloaded, and so from being mapped anew,
  // meanwhile. The loader also hands back a held object whose file is now at the path, though: that is
  // another library renamed over the checked one, and is compared.
  const std::unique_ptr<void, int (*)(void*)> held(
      ::dlopen(m_szModuleName.c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD), &::dlclose);
  if (!held) ::dlerror();
  if (Load() < 0) {
    std::puts("CComLoader->Load fuc fail");
    m_szModuleName.clear();
    return false;
  }
  // The library's constructors have run by now; nothing else of a file swapped in after the check may.
  const bool held_by_name = held && m_hMod == held.get() && library.IsNamedAs(m_hMod);
  replaced_ = !held_by_name && !library.IsMappedAs(m_hMod);
  if (replaced_) {
    UnloadCom();
    return false;
  }
  get_class_object()(CLSID_MDClassFactory, by::__uuid_s<by::IComObjectFrameworkClassFactory>::iid,
                     m_pClassFactory.out());
  if (!m_pClassFactory) UnloadCom();
  return IsLoaded();
}

void CComLoader::UnloadCom() {
  m_pClassFactory.reset();
  UnLoad();
}

HRESULT CComLoader::CreateInstance(const CLSID& clsid, const IID& iid, void** out) {
  if (!IsLoaded()) return E_FAIL;
  std::puts("pOFClassFactory->CreateInstance");
  return by::CreateInstance(get_class_object(), clsid, iid, out);
}

const IImpModuleBase::STFunDesc* CComLoader::GetFunDefs() {
  static constexpr STFunDesc kEntryPoints[] = {
      {"DllGetClassObject", kGetClassObject},
      {"DllCanUnloadNow", kCanUnloadNow},
      {"DllRegisterServer", kRegisterServer},
      {"DllUnregisterServer", kUnregisterServer},
      {"null", kEntryPointCount},
  };
  return kEntryPoints;
}

bool CComLoader::setfuncaddress(int i, void* p) {
  std::puts("CComLoader->setfuncaddress");
  if (i >= 0 && i < kEntryPointCount) entry_points_[i] = p;
  return true;
}

DefineDllGetClassObject CComLoader::get_class_object() const {
  return reinterpret_cast<DefineDllGetClassObject>(entry_points_[kGetClassObject]);
}
