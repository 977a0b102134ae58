#include "base/file_util.h"
#include "qnextension/container/object_container.h"
#include "qnextension/log/log_service.h"
#include "qnextension/manager/turn.h"
#include "qnextension/security/library_verify.h"
#include "quibop/base_extension.h"
#include "quibop/extension_model.h"

namespace qnextension {
namespace {

constexpr char kBaseExtensionIid[] = "{E16D76C1-4200-CF27-9703-2480B97FC9E3}";
constexpr char kRegistry[] = "registry";
constexpr char kLibrary[] = "dynamic library";

// An extension may ask for others while it is being created; this finds one that ends up asking for itself.
class CreationInProgress {
 public:
  explicit CreationInProgress(std::string id) : id_(std::move(id)), outer_(std::exchange(innermost_, this)) {}
  ~CreationInProgress() { innermost_ = outer_; }

  bool IsCircular() const {
    for (const CreationInProgress* other = outer_; other; other = other->outer_) {
      if (other->id_ == id_) return true;
    }
    return false;
  }

 private:
  static inline thread_local const CreationInProgress* innermost_ = nullptr;

  const std::string id_;
  const CreationInProgress* const outer_;
};

bool RecordFailed(const char* reason) {
  return Fail("extension manager impl - create extension instance failed, because of %s", reason);
}

bool CreationFailed(const char* source, const char* reason) {
  return Fail("extension manager impl - create extension instance from %s failed, because of %s", source,
              reason);
}

// An object that refuses its values or fails to initialise is handed out all the same.
bool PrepareAndHandOut(const char* source, by::IBaseUnknown* object, Extension& record, void** ppv) {
  const by::com_ptr<IBaseExtension> extension(object);
  if (!extension) return CreationFailed(source, "query base interface failed");

  // Two threads would otherwise write into the same singleton.
  const Turn turn(extension.get());
  auto payloads = record.GetPayloads();
  auto constraints = record.GetConstraints();
  extension->SetPayloads(payloads);
  extension->SetConstraints(constraints);
  extension->SetResourcesPath(record.GetResourcesPath());
  extension->Initialization();

  if (extension->QueryInterface(S2GUIDA(record.GetExtensionPointUUID().c_str()), ppv) != S_OK || !*ppv) {
    *ppv = nullptr;
    return CreationFailed(source, "query target interface failed");
  }
  return Succeed("extension manager impl - create extension instance from %s success", source);
}

// Most plug-ins have no context class, and work without one.
void Handshake(CComLoader& loader, IQNExtensionManager* manager) {
  by::com_ptr<IExtensionContext> context;
  loader.CreateInstance(CLSID_ExtensionContext, by::__uuid_s<IExtensionContext>::iid, context.out());
  if (context) {
    context->Initialze();
    context->SetExtensionManager(manager);
  }
  Log("extension manager impl - initialze extension context %s", context ? "success" : "failed");
}

}  // namespace

bool QNExtensionManagerImpl::CreateExtensionInstance(Extension* extensionInfo, void** ppv) {
  const bool registered = object_containter_impl_->ClassIsRegistered(extensionInfo->GetClassID());

  if (extensionInfo->GetExtensionPointID().empty()) return RecordFailed("extension point id empty");
  if (extensionInfo->GetExtensionPointUUID().empty()) return RecordFailed("iid empty");
  if (extensionInfo->GetClassID().empty()) return RecordFailed("class Id empty");
  const CreationInProgress creation(extensionInfo->GetID());
  if (creation.IsCircular()) return RecordFailed("extension is already being created");

  if (!extensionInfo->GetBinPath().empty())
    return CreateExtensionInstanceFromDynamicLibrary(extensionInfo, ppv);
  if (registered) return CreateExtensionInstanceFromRegistry(extensionInfo, ppv);
  return Fail("extension manager impl - create extension instance failed");
}

bool QNExtensionManagerImpl::CreateExtensionInstanceFromRegistry(Extension* extensionInfo, void** ppv) {
  const std::string iid = extensionInfo->GetExtensionPointUUID();
  const std::string clsid = extensionInfo->GetClassID();
  Log("extension manager impl - create extension instance from registry, class id:%s, iid:%s", clsid, iid);

  by::com_ptr<by::IBaseUnknown> object;
  if (const Turn turn(object_containter_impl_);
      !object_containter_impl_->CreateObjectInstance(iid, clsid, object.out())) {
    return CreationFailed(kRegistry, "create object instance failed");
  }
  return PrepareAndHandOut(kRegistry, object.get(), *extensionInfo, ppv);
}

bool QNExtensionManagerImpl::CreateExtensionInstanceFromDynamicLibrary(Extension* extensionInfo, void** ppv) {
  const base::FilePath root = extensionInfo->GetRootPath();
  if (!base::PathExists(root)) return CreationFailed(kLibrary, "root path not exist");
  const base::FilePath library = root.Append(extensionInfo->GetBinPath());
  if (!base::PathExists(library)) return CreationFailed(kLibrary, "library file path not exist or empty");
  const std::string clsid = extensionInfo->GetClassID();
  Log("extension manager impl - create extension instance from dynamic library, class id:%s, iid:%s, "
      "singleton:%s",
      clsid, extensionInfo->GetExtensionPointUUID(), extensionInfo->IsSingleton());

  const PreProcess pre_process{
      [&](const std::string& opened) { return VerifyLibrary(opened, extensionInfo); },
      [this](CComLoader* loader) { Handshake(*loader, this); }};
  by::com_ptr<by::IBaseUnknown> object;
  if (const Turn turn(object_containter_impl_); !object_containter_impl_->CreateObjectInstance(
          library.value(), kBaseExtensionIid, clsid, extensionInfo->IsSingleton(), pre_process,
          object.out())) {
    return CreationFailed(kLibrary, "create object instance failed");
  }
  return PrepareAndHandOut(kLibrary, object.get(), *extensionInfo, ppv);
}

bool QNExtensionManagerImpl::VerifyLibrary(const std::string& path, Extension* extensionInfo) {
  if (!enableLibFileVerify_) return true;
  const std::string md5 = extensionInfo->GetLibFileMD5();
  return QNExtensionLibFileVerify::GetInstance()->Verify(path, md5) &&
         (!enableSignVerify_ ||
          QNExtensionSignVerify::GetInstance()->SignVerify(path, extensionInfo->GetSignMD5(), md5));
}

}  // namespace qnextension
