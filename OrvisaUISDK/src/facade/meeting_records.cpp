#include "OrvisaUISDK/meeting_records.h"

// Hosts compiled against the declarations alone link these from the library, so they stay out of line.
namespace OVUISDK {

OVUISDKGuiConfig::OVUISDKGuiConfig(const OVUISDKGuiConfig& other) = default;
OVUISDKGuiConfig::~OVUISDKGuiConfig() = default;

ThirdAppInfo::~ThirdAppInfo() = default;

OVUISDKMeetingConfig::OVUISDKMeetingConfig(const OVUISDKMeetingConfig& other) = default;
OVUISDKMeetingConfig::~OVUISDKMeetingConfig() = default;
OVUISDKMeetingConfig& OVUISDKMeetingConfig::operator=(OVUISDKMeetingConfig&& other) = default;

OVUISDKMeetingMember::~OVUISDKMeetingMember() = default;

OVUISDKPrepareDlgParam::OVUISDKPrepareDlgParam(const OVUISDKPrepareDlgParam& other) = default;
OVUISDKPrepareDlgParam::~OVUISDKPrepareDlgParam() = default;

OVUISDKVoipDlgParam::OVUISDKVoipDlgParam(const OVUISDKVoipDlgParam& other) = default;
OVUISDKVoipDlgParam::~OVUISDKVoipDlgParam() = default;

OVUISDKLiveDetail::OVUISDKLiveDetail(const OVUISDKLiveDetail& other) = default;
OVUISDKLiveDetail::~OVUISDKLiveDetail() = default;

}  // namespace OVUISDK
