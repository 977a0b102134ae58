#pragma once

#include <string>

#include "palvex/emm_sdk.h"

void SetLogDelegate(PXVeltrane::EmmSdkDelegate* delegate);

/// Writes to the delegate and to the log file. Never throws.
void SdkLog(const std::string& text);

/// An XML or JSON text with the id token and the client UID, which is the bearer token, replaced by "***".
std::string MaskSecrets(const std::string& text);
