#pragma once

#include <string>

void SetDataFolder(const std::string& folder);
/// Safe while another thread changes the folder.
std::string InDataFolder(const std::string& name);
