#include "pendrel/model/log_model.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "base/utf.h"
#include "pendrel/model/json_form.h"
#include "pendrel/model/msgpack_form.h"

namespace pendrelLogModel {
namespace {

bool WriteAsciiJson(const rapidjson::Value& value, std::string* out) {
  rapidjson::StringBuffer text;
  rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::ASCII<>> writer(text);
  // Checked first, because the writer reads past the end of a text that stops inside a character.
  if (!base::IsStringUTF8(Biz::WriteJson(value)) || !value.Accept(writer)) {
    std::cout << "toJson value fail" << std::endl;
    return false;
  }
  out->assign(text.GetString(), text.GetSize());
  return true;
}

}  // namespace

template <typename Derived>
bool Record<Derived>::packb(std::string* out) const {
  return Packer(out).Pack(self());
}

template <typename Derived>
bool Record<Derived>::unpackb(std::string* in) {
  bool present = false;
  return in && Unpacker(in).ReadOrNil(self(), present);
}

template <typename Derived>
bool Record<Derived>::toJson(rapidjson::Document* document) const {
  if (!document || !document->IsObject()) return false;
  JsonWriter(document->GetAllocator()).AddFields(self(), *document);
  return true;
}

template <typename Derived>
bool Record<Derived>::toJson(std::string* out) const {
  rapidjson::Document document(rapidjson::kObjectType);
  return out && toJson(&document) && WriteAsciiJson(document, out);
}

template <typename Derived>
bool Record<Derived>::fromJson(const rapidjson::Value& object) {
  return JsonReader::ReadFields(object, self());
}

template <typename Derived>
bool Record<Derived>::fromJson(const std::string& text) {
  rapidjson::Document root;
  if (Biz::ParseJson(text, &root) && root.IsObject()) return fromJson(root);
  std::cout << "root IsObject false. data=" << text << std::endl;
  return false;
}

template class Record<LogCommitItem>;
template class Record<LogCommitRequest>;
template class Record<LogCommitResponse>;
template class Record<LogUploadRequest>;
template class Record<LogUploadResponse>;

}  // namespace pendrelLogModel
