#pragma once

#include <string>

class QString;

// These give fixed answers on Linux: 0 with nothing written, "LINUX", and no graphics processor.
int getComputerModel(char* model);
int getComputerOSVersion(wchar_t* version);
int GetNumOfCores();
void GetSystemInfo(std::string& model, std::string& os);
QString getIPAddress();
QString getLocalMac();
bool DetectGPU();

/// The present local time, formatted by strftime.
std::string FormatLocalTime(const char* format);
/// "UTC+8", "UTC0" or "UTC-5": the difference between the local and the universal hour.
std::string GetTimeZoneSpan();

/// The executable's folder with a closing slash; empty when the system does not tell.
std::string GetExePath();
/// The executable's full path.
std::string GetAppdataPath();
