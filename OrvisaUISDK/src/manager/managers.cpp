#include "manager/managers.h"

#include "MeetingHttp/meeting_http.h"
#include "manager/main_meeting_manager.h"
#include "manager/main_voip_manager.h"

namespace client_mirel {

void DestroyManagers() {
  MainMeetingManager::Destroy();
  MainVoipManager::Destroy();
  MeetingHttp::RetireInstance();
}

}  // namespace client_mirel
