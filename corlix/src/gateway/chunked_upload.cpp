#include "gateway/chunked_upload.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

#include "base/strings.h"
#include "client/log_stream.h"
#include "http/http_client.h"
#include "util/input_file.h"

namespace Corlix {
namespace {

std::string UploadUrl(const std::string& step_and_query) {
  return "https://" + Biz::AppContextHostProxy::GetInstance()->GetFileUploadHost() + "/log/upload/" +
         step_and_query;
}

/// Escapes only what would end the value: the service may hand out ids that are percent-encoded already.
std::string IdParameter(const std::string& upload_id) {
  std::string parameter = "upload_id=";
  for (const char c : upload_id) {
    const auto byte = static_cast<unsigned char>(c);
    const bool ends_value = byte <= ' ' || byte == 0x7f || c == '&' || c == '#';
    parameter += ends_value ? base::StringPrintf("%%%02X", byte) : std::string(1, c);
  }
  return parameter;
}

GatewayProtocol Transact(const std::string& query_start, const FileSizeInfo& size) {
  Biz::HttpRequest request;
  request.url = UploadUrl("transaction?" + query_start + "file_size=" + std::to_string(size.fileSize) +
                          "&chunk_numbers=" + std::to_string(size.chunkNumbers));
  Biz::HttpResponse response;
  // A failing server may still send a body shaped like success; its own code is kept when it has one.
  const bool answered = Biz::HttpClient::GetInstance()->Get(request, response) == 0;
  GatewayProtocol answer(response.body);
  if (!answered && answer.errorCode == 0) answer.errorCode = -1;
  return answer;
}

bool FailLocally(const char* reason, GatewayContent& answer) {
  Biz::ErrorLine() << reason;
  answer = {-1, reason, {}, {}};
  return false;
}

}  // namespace

std::string GenerateBoundary() {
  constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string boundary = "----WebKitFormBoundary";
  for (int i = 0; i < 16; ++i) boundary += kAlphabet[std::rand() % kAlphabet.size()];
  return boundary;
}

bool GetFileSizeInfo(const base::FilePath& path, FileSizeInfo& size) {
  const Biz::InputFile file(path);
  if (!file.is_open()) return false;
  size = {file.size(), std::max<int64_t>(1, (file.size() + kChunkBytes - 1) / kChunkBytes),
          file.size() % kChunkBytes};
  return true;
}

bool UploadFileInit(const FileSizeInfo& size, GatewayProtocol& answer) {
  answer = Transact("", size);
  return answer.errorCode == 0 && !answer.content.uploadId.empty();
}

bool UploadFileByChunk(const base::FilePath& path, const FileSizeInfo& size, const std::string& upload_id,
                       GatewayContent& answer) {
  const std::string url_stem = UploadUrl("chunk?" + IdParameter(upload_id) + "&chunk_sequence=");
  const Biz::InputFile file(path);
  const std::unique_ptr<char[]> chunk(new (std::nothrow) char[std::min(kChunkBytes, size.fileSize)]);
  if (!chunk) return FailLocally("malloc failed.", answer);

  Biz::HttpClient& client = *Biz::HttpClient::GetInstance();
  Biz::HttpConnection connection;
  for (int64_t sequence = 1; sequence <= size.chunkNumbers; ++sequence) {
    const int64_t offset = (sequence - 1) * kChunkBytes;
    const int64_t length = std::min(kChunkBytes, size.fileSize - offset);
    if (!file.is_open() || file.Read(offset, chunk.get(), length) != length) {
      return FailLocally("get read byte failed", answer);
    }

    Biz::FileRequest request;
    request.url = url_stem + std::to_string(sequence);
    request.fileData = chunk.get();
    request.fileDataSize = length;
    request.fileName = path.BaseName().value();
    request.fieldName = "media";
    request.boundary = GenerateBoundary();
    Biz::HttpResponse response;
    const bool sent = client.PostFile(request, response, connection) == 0;
    answer = ParseChunkAnswer(response.body);
    if (!sent && answer.errCode == 0) answer.errCode = -1;
    if (answer.errCode != 0) return false;
  }
  return true;
}

bool UploadFileFinish(const FileSizeInfo& size, const std::string& upload_id, GatewayProtocol& answer) {
  answer = Transact(IdParameter(upload_id) + '&', size);
  return answer.errorCode == 0 && !answer.content.mediaId.empty();
}

}  // namespace Corlix
