#pragma once

#include <string>

namespace client_mirel {

/// One party of a call. The screens read the manager's two records through pointers.
struct VoipUserInfo {
  std::string user_id;
  std::string avatar_image_path;
  std::string user_name;
  std::string user_info;  ///< The line under the name.
  bool micro_open = true;
  bool camera_open = true;
  bool is_caller = false;
};

/// The statuses of `UpdateVoipCallerStatus` that the SDK knows.
namespace call_status {
inline constexpr char kRefused[] = "refuseCalling";
inline constexpr char kTimeout[] = "timeout";
inline constexpr char kInCall[] = "av_in_call";
inline constexpr char kInMeeting[] = "av_in_meeting";
inline constexpr char kSystemCallAnswer[] = "system_call_answer";
// These two leave a connected call running.
inline constexpr char kSystemCallWaiting[] = "system_call_waiting";
inline constexpr char kSystemCallHangup[] = "system_call_hangup";
}  // namespace call_status

}  // namespace client_mirel
