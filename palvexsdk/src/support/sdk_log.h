#pragma once

#include <string>

#include "palvex/emm_sdk.h"

void SetLogDelegate(PXVeltrane::EmmSdkDelegate* delegate);

/// Writes to the delegate and to the log file, at most 4 KiB of the text and a mark where it was cut. Never
/// throws.
void SdkLog(const std::string& text);

/// The token that requests now carry: the id token during an activation, afterwards the client UID.
void SetTokenInUse(const std::string& token);

/// The text with "***" for the values of the XML and JSON members that hold tokens, and for the token in use
/// wherever else it stands: servers quote it in their error messages.
std::string MaskSecrets(const std::string& text);
