/*
 * Numbers the modules and features that `QNExtensionService` is asked about; the two lists are
 * separate, so 0 is a module in one and a feature in the other.
 */
#pragma once

#include <cstdint>

namespace qnextension {

enum ModuleCode : int32_t {
  // Invalid is -1 because 0 is a real module; a zeroed variable therefore reads as
  // `kModuleCodeIM`.
  kModuleCodeInvalid = -1,
  kModuleCodeIM = 0,
  kModuleCodeTodo = 1,
  kModuleCodeCalender = 2,
  kModuleCodeCloudConference = 3,
  kModuleCodeCloudDoc = 4,
  kModuleCodeCloudDisk = 5,
  kModuleCodeWorkAnnouncement = 6,
  kModuleCodeWorkNotification = 7,
  kModuleCodeMirel = 8,
  kModuleCodeUserWorkbench = 9,
  kModuleCodeContact = 10,
  kModuleCodeManagementBack = 11,
  kModuleCodeNavigator = 12,
  kModuleCodeLogin = 13,
  kModuleCodeInterconnection = 14,
  kModuleCodeZhanghao = 15,
  kModuleCodePersonalSetting = 16,
  kModuleCodeAPIGateway = 17,
  kModuleCodeSecurity = 18,
  kModuleCodeBlog = 19,
  kModuleCodeMail = 20,
  kModuleCodeCrypto = 21,
  kModuleCodePreProcSystem = 22,
  kModuleCodeGateWay = 23,
  kModuleCodeFilePreview = 24,
  kModuleCodeAppPlatform = 25,
  kModuleCodeProcLamation = 26,
  kModuleCodeOpenPlatformAdvanced = 27,
  kModuleCodeScreenProjection = 28,
  kModuleCodeMappingPosition = 29,
  kModuleCodeSystemSettingCenter = 30,
  kModuleCodeCore = 31,
  kModuleCodeCorlix = 32,
  // One past the last module: codes 0 to 32 make 33. The number is written out, so raise it by
  // hand when adding a module.
  kModuleCodeMax = 33,
};

// This list has no end marker; its last code is 12.
enum FeatureCode : int32_t {
  kFeatureCodeInvalid = -1,
  kFeatureCodeIMBigGroup = 0,
  kFeatureCodeIMLinkCard = 1,
  kFeatureCodeIMServerEncrypt = 2,
  kFeatureCodeIMSecurityChat = 3,
  kFeatureCodeIMInterconnect = 4,
  kFeatureCodeEIVideoMeettingRecord = 5,
  kFeatureCodeEIVideoMeettingLive = 6,
  kFeatureCodeEIVideoMeettingStart = 7,
  kFeatureCodeEIVideoCallStart = 8,
  kFeatureCodeVQVideoMeettingRecord = 9,
  kFeatureCodeVQVideoMeettingLive = 10,
  kFeatureCodeVQVideoMeettingStart = 11,
  kFeatureCodeVQVideoCallStart = 12,
};

}  // namespace qnextension
