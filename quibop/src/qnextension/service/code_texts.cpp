#include "qnextension/service/code_texts.h"

#include <cstddef>
#include <utility>

namespace qnextension {
namespace {

constexpr std::pair<ModuleCode, const char*> kModuleTexts[] = {
    {kModuleCodeIM, "instantmessaging"},
    {kModuleCodeTodo, "daiban"},
    {kModuleCodeCalender, "richeng"},
    {kModuleCodeCloudConference, "ei-video"},
    {kModuleCodeCloudDoc, "onlinefile"},
    {kModuleCodeCloudDisk, "mireldisk"},
    {kModuleCodeWorkAnnouncement, "announcement"},
    {kModuleCodeWorkNotification, "worknotice"},
    {kModuleCodeMirel, "mirel"},
    {kModuleCodeUserWorkbench, "user_workbench"},
    {kModuleCodeContact, "tongxunlu"},
    {kModuleCodeManagementBack, "managementback"},
    {kModuleCodeNavigator, "navi"},
    {kModuleCodeLogin, "denglu"},
    {kModuleCodeInterconnection, "hulianhutong"},
    {kModuleCodeZhanghao, "zhanghao"},
    {kModuleCodePersonalSetting, "personalsetting"},
    {kModuleCodeSecurity, "security"},
    {kModuleCodeBlog, "blog"},
    {kModuleCodeMail, "mail"},
    {kModuleCodeCrypto, "des"},
    {kModuleCodePreProcSystem, "pre-proclamation-system"},
    {kModuleCodeGateWay, "api-gateway"},
    {kModuleCodeFilePreview, "filepreview"},
    {kModuleCodeAppPlatform, "appplatform"},
    {kModuleCodeProcLamation, "proclamation-systemold"},
    {kModuleCodeOpenPlatformAdvanced, "openplatform_advanced"},
    {kModuleCodeScreenProjection, "mirel-screen-projection"},
    {kModuleCodeMappingPosition, "mappingposition"},
    {kModuleCodeSystemSettingCenter, "system_setting_center"},
    {kModuleCodeCore, "core"},
    {kModuleCodeCorlix, "corlix"},
};

// Configuration files spell "meetting" and "meeting" exactly so.
constexpr std::pair<FeatureCode, const char*> kFeatureKeys[] = {
    {kFeatureCodeIMBigGroup, "im_big_group_management"},
    {kFeatureCodeIMLinkCard, "im_enable_parse_link"},
    {kFeatureCodeIMServerEncrypt, "im_enable_server_encrypt"},
    {kFeatureCodeIMSecurityChat, "im_enable_burn_chat"},
    {kFeatureCodeIMInterconnect, "hulianhutong"},
    {kFeatureCodeEIVideoMeettingRecord, "avmeeting_enable_meeting_record"},
    {kFeatureCodeEIVideoMeettingLive, "avmeeting_enable_meeting_to_live"},
    {kFeatureCodeEIVideoMeettingStart, "ei_video_meetting_start"},
    {kFeatureCodeEIVideoCallStart, "ei_video_call_start"},
    {kFeatureCodeVQVideoMeettingRecord, "vq_video_meeting_record"},
    {kFeatureCodeVQVideoMeettingLive, "vq_video_meetting_live"},
    {kFeatureCodeVQVideoMeettingStart, "vq_video_meetting_start"},
    {kFeatureCodeVQVideoCallStart, "vq_video_call_start"},
};

template <typename Code, size_t kCount>
const char* Find(const std::pair<Code, const char*> (&table)[kCount], Code code) {
  for (const auto& [candidate, text] : table) {
    if (candidate == code) return text;
  }
  return "";
}

}  // namespace

const char* ModuleText(ModuleCode code) { return Find(kModuleTexts, code); }

const char* FeatureKey(FeatureCode code) { return Find(kFeatureKeys, code); }

}  // namespace qnextension
