#pragma once

// The component model as its users see it. Hosts and plug-ins are built apart and call operations by
// position: never reorder an interface or give it a virtual destructor.

#include <utility>

#include "quibop/guid.h"

#pragma GCC visibility push(default)

using HRESULT = long;
using ULONG = unsigned long;
using LONG = long;
using BOOL = long;
using LPCSTR = const char*;
using TCHAR = char;
using HMODULE = void*;

/// Failures are positive numbers here: compare with `S_OK`, never by sign.
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_NOINTERFACE = 0x80004002;
inline constexpr HRESULT E_FAIL = 0x80004005;
inline constexpr HRESULT E_INVALIDARG = 0x80070057;

/// The placeholder class that every module lists first; its factory tells what else the module holds.
inline constexpr CLSID CLSID_MDClassFactory = S2GUIDA("{E9678781-A3CB-46FB-9121-3ED22C24CFAD}");

namespace by {

class IBaseUnknown {
 public:
  /// Success adds a reference; failure leaves `*out` as it was.
  virtual HRESULT QueryInterface(const IID& iid, void** out) = 0;
  /// Both may be called from any thread and return the new count. The last `Release` deletes.
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IBaseUnknown() = default;
};

class IClassFactory__ : public IBaseUnknown {
 public:
  virtual HRESULT CreateInstance(IBaseUnknown* outer, const IID& iid, void** out) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;
};

class IComObjectFrameworkClassFactory : public IClassFactory__ {
 public:
  using IClassFactory__::CreateInstance;
  /// Unlike the shorter form, also runs the new object's `init_class`.
  virtual HRESULT CreateInstance(IBaseUnknown* prot, IBaseUnknown* outer, const IID& iid, void** out) = 0;
  /// The module's classes, without the placeholder. Out of range: `GUID_NULL`, or an empty text.
  virtual CLSID GetAt(LONG index) = 0;
  virtual LONG GetCount() = 0;
  virtual LPCSTR ProgIDFromCLSID(const IID& clsid) = 0;
};

/// Holds one reference.
template <typename Interface>
class com_ptr {
 public:
  com_ptr() = default;
  /// Asks the object for `Interface`; null when it has none.
  explicit com_ptr(IBaseUnknown* object) {
    if (object) object->QueryInterface(__uuid_s<Interface>::iid, out());
  }
  com_ptr(const com_ptr& other) : com_ptr(other.get()) {}
  com_ptr(com_ptr&& other) noexcept : pointer_(other.detach()) {}
  com_ptr& operator=(com_ptr other) noexcept {
    attach(other.detach());
    return *this;
  }
  com_ptr& operator=(IBaseUnknown* object) { return *this = com_ptr(object); }
  ~com_ptr() { reset(); }

  Interface* get() const { return static_cast<Interface*>(pointer_); }
  Interface* operator->() const { return get(); }
  explicit operator bool() const { return pointer_ != nullptr; }

  /// Takes over a reference that the caller holds.
  void attach(Interface* object) {
    if (void* previous = std::exchange(pointer_, object)) static_cast<Interface*>(previous)->Release();
  }
  Interface* detach() { return static_cast<Interface*>(std::exchange(pointer_, nullptr)); }
  void reset() { attach(nullptr); }
  /// For an out argument that hands over a reference.
  void** out() {
    reset();
    return &pointer_;
  }

 private:
  void* pointer_ = nullptr;
};

}  // namespace by

BY_DEFINE_IID(by::IBaseUnknown, "{00000000-0000-0000-C000-000000000046}");
BY_DEFINE_IID(by::IClassFactory__, "{00000001-0000-0000-C000-000000000046}");
BY_DEFINE_IID(by::IComObjectFrameworkClassFactory, "{6966E385-DBFA-4131-A29E-D0E9464F3F53}");

/// Every module's entry points; look them up with `dlsym`.
extern "C" {
/// `E_INVALIDARG` for a class that the module does not hold.
HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** out);
/// These three do nothing and return `S_OK`, even while objects are alive.
HRESULT DllCanUnloadNow();
HRESULT DllRegisterServer();
HRESULT DllUnregisterServer();
}

using DefineDllGetClassObject = decltype(&DllGetClassObject);

namespace by {

/// Creates an object through a module's `DllGetClassObject`.
inline HRESULT CreateInstance(DefineDllGetClassObject get_class_object, const CLSID& clsid, const IID& iid,
                              void** out) {
  com_ptr<IClassFactory__> plain;
  const HRESULT result = get_class_object(clsid, __uuid_s<IClassFactory__>::iid, plain.out());
  if (result != S_OK) return result;
  const com_ptr<IComObjectFrameworkClassFactory> factory(plain.get());
  return factory ? factory->CreateInstance(nullptr, nullptr, iid, out) : E_NOINTERFACE;
}

}  // namespace by

#pragma GCC visibility pop
