/*
 * Turns the meeting server's JSON into participant records and call states. Tables pair each JSON
 * key with the struct member it fills, ReadFields walks a table, and the Convert overload for the
 * member's type checks and stores the value. Both public readers fill a local object first and
 * hand it over only on success, so bad input leaves the caller's data unchanged.
 */
#include "Model/participant.h"

#include <nlohmann/json.hpp>

#include "Utils/json_values.h"

namespace {

// Value selects the Convert overload, so a new text or number needs just a row in the right table.
template <typename Record, typename Value>
struct Field {
  const char* key;
  Value Record::*member;
};

// The display names inherited from OVParticipantNames have no rows here, which is why they come
// back empty.
constexpr Field<OVParticipant, std::string> kTexts[] = {
    {"aliasName", &OVParticipant::aliasName},
    {"aliasNamePinYin", &OVParticipant::aliasNamePinYin},
    {"audioStreamType", &OVParticipant::audioStreamType},
    {"bu", &OVParticipant::bu},
    {"building", &OVParticipant::building},
    {"callUUID", &OVParticipant::callUUID},
    {"cellPhone", &OVParticipant::cellPhone},
    {"city", &OVParticipant::city},
    {"companyName", &OVParticipant::companyName},
    {"country", &OVParticipant::country},
    {"email", &OVParticipant::email},
    {"empId", &OVParticipant::empId},
    {"extensionPhone", &OVParticipant::extensionPhone},
    {"floor", &OVParticipant::floor},
    {"jobDesc", &OVParticipant::jobDesc},
    {"jobName", &OVParticipant::jobName},
    {"jobNameEn", &OVParticipant::jobNameEn},
    {"lastName", &OVParticipant::lastName},
    {"lastNamePinYin", &OVParticipant::lastNamePinYin},
    {"memberUUID", &OVParticipant::memberUUID},
    {"roomId", &OVParticipant::roomId},
    {"roomName", &OVParticipant::roomName},
    {"screenCode", &OVParticipant::screenCode},
    {"status", &OVParticipant::status},
};

constexpr Field<OVParticipant, int32_t> kNumbers[] = {
    {"appointmentId", &OVParticipant::appointmentId}, {"joinType", &OVParticipant::joinType},
    {"memberId", &OVParticipant::memberId},           {"memberType", &OVParticipant::memberType},
    {"roomType", &OVParticipant::roomType},           {"userId", &OVParticipant::userId},
};

// Besides being read from here, these keys are the ones ParseJsonToCallState insists on, so a new
// row also becomes mandatory there.
constexpr Field<OVCallState, int32_t> kStates[] = {
    {"callType", &OVCallState::callType},   {"hasVideo", &OVCallState::hasVideo},
    {"extension", &OVCallState::extension}, {"ringing", &OVCallState::ringing},
    {"cellphone", &OVCallState::cellphone}, {"online", &OVCallState::online},
    {"mute", &OVCallState::mute},           {"vmute", &OVCallState::vmute},
};

bool Convert(const nlohmann::json& value, std::string& text) {
  if (!value.is_string()) return false;
  text = value.get<std::string>();
  return true;
}

bool Convert(const nlohmann::json& value, int32_t& number) {
  // Booleans are accepted as 0 or 1. A wide id such as 4294967301, which is 2^32 + 5, ends up as
  // 5.
  const auto wide = value.is_boolean() ? int64_t{value.get<bool>()} : json_values::Integer(value);
  // Ids wider than the field keep their low 32 bits.
  if (wide) number = static_cast<int32_t>(*wide);
  return wide.has_value();
}

// Null values are skipped and keep the default. Reading stops at the first value of a wrong type,
// with the earlier fields already written, so callers must pass a record they can throw away.
template <typename Fields, typename Record>
bool ReadFields(const nlohmann::json& object, const Fields& fields, Record& record) {
  if (!object.is_object()) return false;
  for (const auto& field : fields) {
    const auto& value = json_values::Member(object, field.key);
    if (!value.is_null() && !Convert(value, record.*field.member)) return false;
  }
  return true;
}

}  // namespace

bool ParseData::ParseJsonToParticipant(const nlohmann::json& object, OVParticipant& participant) {
  OVParticipant read;
  if (!ReadFields(object, kTexts, read) || !ReadFields(object, kNumbers, read)) return false;
  // Checked after reading, so an absent, null or empty id is refused alike.
  if (read.memberUUID.empty()) return false;
  const auto& state = json_values::Member(object, "callState");
  // A missing call state leaves its numbers at -1, but one that is present and malformed rejects
  // the whole participant.
  if (!state.is_null() && !ReadFields(state, kStates, read.callState)) return false;
  participant = std::move(read);
  return true;
}

bool ParseData::ParseJsonToCallState(const nlohmann::json& object, OVCallState& state) {
  // ReadFields would let a missing key pass as -1, and that would then overwrite a number already
  // known.
  for (const auto& field : kStates) {
    if (json_values::Member(object, field.key).is_null()) return false;
  }
  OVCallState read;
  if (!ReadFields(object, kStates, read)) return false;
  state = read;
  return true;
}
