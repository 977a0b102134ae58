#pragma once

#include <string>

void SetDataFolder(const std::string& folder);
/// Before the first `init` there is no folder, and so the empty text: nothing is written then, since the
/// working directory is nobody's choice. Safe while another thread changes the folder.
std::string InDataFolder(const std::string& name);
bool HasDataFolder();
