#pragma once

// The three blocking steps of a file upload. None retries.

#include <cstdint>
#include <string>

#include "base/file_path.h"
#include "gateway/gateway_protocol.h"

namespace Corlix {

inline constexpr int64_t kChunkBytes = 8 << 20;

struct FileSizeInfo {
  int64_t fileSize = 0;
  /// An empty file has one, which is empty.
  int64_t chunkNumbers = 0;
  /// 0 when the size is a multiple of kChunkBytes.
  int64_t lastChunkSize = 0;
};

std::string GenerateBoundary();
/// False for anything but a readable regular file.
bool GetFileSizeInfo(const base::FilePath& path, FileSizeInfo& size);

bool UploadFileInit(const FileSizeInfo& size, GatewayProtocol& answer);
/// Stops at the first chunk that is not read whole, sent and confirmed; `answer.errCode` is then not 0.
bool UploadFileByChunk(const base::FilePath& path, const FileSizeInfo& size, const std::string& upload_id,
                       GatewayContent& answer);
bool UploadFileFinish(const FileSizeInfo& size, const std::string& upload_id, GatewayProtocol& answer);

}  // namespace Corlix
