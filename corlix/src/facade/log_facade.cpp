#include "client/leaky_instance.h"
#include "corlix/log.h"
#include "log/log_controller.h"

namespace Corlix {

ICorlixLog* ICorlixLog::GetInstance() { return Biz::LeakyInstance<ICorlixLog>(); }

void ICorlixLog::UploadLocalLog(const std::string& config, Callback ok, Callback fail) {
  CorlixLogController::GetInstance()->UploadLocalLog(config, ok, fail);
}

}  // namespace Corlix
