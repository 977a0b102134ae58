#pragma once

#include <string>

// "_Hex" gives the 16 raw bytes and "_String" 32 lower-case digits. On failure `md5` is left alone.
bool QNUtility_MD5_Hex(const std::string& content, std::string& md5);
bool QNUtility_MD5_String(const std::string& content, std::string& md5);
bool QNUtility_MD5_File_Hex(const std::string& file, std::string& md5);
bool QNUtility_MD5_File_String(const std::string& file, std::string& md5);
