#include "wirehub/interfaces.h"

// A host that declares the interface itself has none of these bodies; it links them from here.
namespace wirehub {

void IRequestContext::OnSuccess(const char*) {}
void IRequestContext::OnFailure(int, const char*) {}
void IRequestContext::OnTimedout() {}

}  // namespace wirehub
