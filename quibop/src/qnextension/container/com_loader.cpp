#include "qnextension/container/com_loader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "base/strings.h"

IImpModuleBase::~IImpModuleBase() { IImpModuleBase::UnLoad(); }

int IImpModuleBase::Load() {
  std::puts("IImpModuleBase->Load");
  m_hMod = ::dlopen(m_szModuleName, RTLD_LAZY | RTLD_LOCAL);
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

bool CComLoader::OpenLibrary(const std::string& path) {
  // Not blocking: a pipe planted in the library's place is refused below instead of waited on.
  base::ScopedFd library(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat status {};
  if (!library.is_valid() || ::fstat(library.get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  library_ = std::move(library);
  return true;
}

std::string CComLoader::opened_path() const {
  return library_.is_valid() ? "/proc/self/fd/" + std::to_string(library_.get()) : std::string();
}

BOOL CComLoader::LoadCom(const TCHAR* path) {
  std::puts("CComLoader->LoadCom");
  const bool fits = std::strlen(path) < sizeof m_szModuleName;
  if (fits) std::strcpy(m_szModuleName, path);
  if (!fits || Load() < 0) {
    std::puts("CComLoader->Load fuc fail");
    m_szModuleName[0] = '\0';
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
