#pragma once

enum _REQUEST_COMMAND {
  kCommandActivate = 3001,
  kCommandUploadDeviceInfo = 3102,
  kCommandAcknowledgePull = 3106,
  kCommandPullPolicy = 5001,
};

enum _PROTOCOL_VERSION { kProtocolXml = 1001, kProtocolJson = 2001 };

enum _REQUEST_RESTAPI { kRestUserProfile = 0 };
