/*
 * Defines the shared static settings with their starting values.
 */
#include "OrvisaUISDK/global_data.h"

int32_t GlobalData::RENDERMODE = 0;
int32_t GlobalData::LANGUAGE = 0;
float GlobalData::SCALING = 1.0f;
std::string GlobalData::VERSION;
std::string GlobalData::CLIENTENV = "pub";
