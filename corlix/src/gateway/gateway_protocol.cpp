#include "gateway/gateway_protocol.h"

#include "codec/serializer.h"

namespace Corlix {
namespace {

void LoadContent(const srlz::iarchive_rapidjson& load, GatewayContent& content) {
  load(L"errCode", content.errCode);
  load(L"errMsg", content.errMsg);
  load(L"uploadId", content.uploadId);
  load(L"mediaId", content.mediaId);
}

}  // namespace

GatewayProtocol::GatewayProtocol(const std::string& answer) {
  rapidjson::Document root;
  Biz::ParseJson(answer, &root);
  const srlz::iarchive_rapidjson load{root};
  load(L"success", success);
  load(L"errorCode", errorCode);
  load(L"errorMsg", errorMsg);
  load(L"errorLevel", errorLevel);
  LoadContent({Biz::MemberOf(root, "content")}, content);
}

GatewayContent ParseChunkAnswer(const std::string& answer) {
  rapidjson::Document root;
  Biz::ParseJson(answer, &root);
  const srlz::iarchive_rapidjson load{root};
  GatewayContent content;
  content.errCode = -1;
  LoadContent(load, content);
  load(L"errcode", content.errCode);  // The service uses both spellings, and this one wins.
  return content;
}

}  // namespace Corlix
