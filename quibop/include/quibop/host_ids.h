/*
 * Turns the texts of known IDs into constants at compile time, in two groups: class IDs as plain
 * constants, and interface IDs attached to their types, to be read as `by::__uuid_s<I>::iid`. Both
 * kinds are the same `_GUID` type, so the compiler does not notice when one is passed for the
 * other.
 */
#pragma once

// IDs of the host's own classes and interfaces. Every module exports them; none implements them.

#include "quibop/guid.h"

#pragma GCC visibility push(default)

// A text that is not exactly 38 characters long, braces included, still compiles and silently
// becomes `GUID_NULL`.
inline constexpr CLSID CLSID_ComObjectFrameworkClassFactory =
    S2GUIDA("{E2247B54-E329-4CA8-8361-6499FDFF98F4}");
inline constexpr CLSID CLSID_ComEnv = S2GUIDA("{E59BC62D-64AB-439D-BAF3-B2D1BA15E441}");
inline constexpr CLSID CLSID_CMainRun = S2GUIDA("{C8CA7580-8E65-49E6-A66A-B087C7EF523D}");
inline constexpr CLSID CLSID_CObjectLoader = S2GUIDA("{4F496E7F-D8FD-4DED-967D-C4F53BFB9452}");
inline constexpr CLSID CLSID_CProperty = S2GUIDA("{ED20E0E5-2357-4825-B3FA-198AEC674E81}");
inline constexpr CLSID CLSID_CProperty_thread = S2GUIDA("{AD4F3A47-0CD6-43DE-BC22-E8BE24FFD424}");
inline constexpr CLSID CLSID_CProperty2 = S2GUIDA("{2100E98D-B13E-4306-8081-50F325B10586}");
inline constexpr CLSID CLSID_CProperty2_thread = S2GUIDA("{0AEF80FB-9BAF-4E66-96B3-784ED0FCECF1}");

namespace by {
// Declarations are enough, because an ID needs only the type's name. Calling an operation needs
// the full definition.
class IProperty;
class IProperty2;
class IObjectLoader;
class IObjectLoaderEx;
class IOLManager;
class IOLManagerEx;
class IComRunningObjectTable;
class IComRunningObjectTableEx;
class IExit;
class IObjectRun;
class IComEnv;
class IPluginObjectMgr;
class IServerInfo;
class IServiceCtrlConnectPoint;
class IPlugin;
class IPluginRun;
}  // namespace by

// Each line specializes a template, so it stands outside the namespace and may appear once per
// type. Case does not matter: in "46b1" the `b` is found at index 11 and a `B` would be at 27, and
// both leave 11 modulo 16, giving `Data3` 0x46B1.
BY_DEFINE_IID(by::IProperty, "{39AA125E-D7F1-46b1-82EB-6D8527269279}");
BY_DEFINE_IID(by::IProperty2, "{21C975F4-EEE1-4c90-8D39-7D94A6AEDAB7}");
BY_DEFINE_IID(by::IObjectLoader, "{1C97345C-7834-4218-8BA8-C0E04F642118}");
BY_DEFINE_IID(by::IObjectLoaderEx, "{F2527941-9539-44f9-AABE-A2A325274C92}");
BY_DEFINE_IID(by::IOLManager, "{E00AD446-D124-40f8-9397-D3D8425F3235}");
BY_DEFINE_IID(by::IOLManagerEx, "{844335FE-289B-4117-8CC1-B3E27E2621D3}");
BY_DEFINE_IID(by::IComRunningObjectTable, "{50EAFCD5-FF5B-4744-9C3C-980A521A5DF3}");
BY_DEFINE_IID(by::IComRunningObjectTableEx, "{81079861-0A53-4820-8C73-7FC9F118EB02}");
BY_DEFINE_IID(by::IExit, "{AFFA4FB2-EFF6-4371-AADD-62C0B0766178}");
BY_DEFINE_IID(by::IObjectRun, "{616C6DD6-95C9-4837-A2AE-939B52515F6D}");
BY_DEFINE_IID(by::IComEnv, "{50D6F56E-9C94-4060-B6EC-CF71CCB25CAA}");
BY_DEFINE_IID(by::IPluginObjectMgr, "{3F36891F-2BF6-4802-9A00-677CB423305A}");
BY_DEFINE_IID(by::IServerInfo, "{0332DE3F-1D6C-44c9-9158-8C9DF220B41F}");
BY_DEFINE_IID(by::IServiceCtrlConnectPoint, "{88E3C375-B6EA-4dd8-8C4E-FE00689AD25A}");
BY_DEFINE_IID(by::IPlugin, "{74252668-870B-4c27-B69D-C6E199C6D3D5}");
BY_DEFINE_IID(by::IPluginRun, "{24AE3325-4FE1-4c03-8765-6C3C967D9D44}");

#pragma GCC visibility pop
