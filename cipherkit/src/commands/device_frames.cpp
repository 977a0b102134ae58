#include "commands/frame_handlers.h"
#include "commands/handlers.h"
#include "commands/serve.h"

namespace cipherkit {
namespace {

InfoArguments FromRecord(int32_t type, const info_record& info, Output output = {}) {
  return {static_cast<uint32_t>(type),        Span(info.info_1_len, info.info_1),
          Span(info.info_2_len, info.info_2), Span(info.info_3_len, info.info_3),
          Span(info.info_4_len, info.info_4), output};
}

template <int (*kHandler)(const InfoArguments&), int kPairs>
int ServeUplink(request_frame* frame, const char* name) {
  return Serve<InfoOutputBlock>(
      frame, name,
      [](const InfoOutputBlock& block) {
        return kHandler(FromRecord(block.type, block.info, {block.output_len, block.output}));
      },
      UsableWithPairs<kPairs>);
}

}  // namespace

int user_logout(request_frame* frame) {
  return Serve<EmptyBlock>(frame, __func__, [](const EmptyBlock&) { return user_logout(NoArguments{}); });
}

int device_destroy(request_frame* frame) {
  return Serve<DestroyBlock, true>(frame, __func__, [](const DestroyBlock& block) {
    return device_destroy(DestroyArguments{block.destroy_type,
                                           Bytes(block.destroy_cmd, block.destroy_cmd_len),
                                           {block.destroy_report_len, block.destroy_report}});
  });
}

int resource_check(request_frame* frame) {
  return Serve<CheckBlock>(frame, __func__, [](const CheckBlock& block) {
    return resource_check(FromRecord(block.check_type, block.info));
  });
}

int emergency_status_set(request_frame* frame) {
  return Serve<ValueBlock>(frame, __func__, [](const ValueBlock& block) {
    return emergency_status_set(ValueArguments{block.value});
  });
}

int basic_cipher_hash(request_frame* frame) {
  return Serve<HashBlock>(frame, __func__, [](const HashBlock& block) {
    return basic_cipher_hash(
        HashArguments{Span(block.data_len, block.data), block.hash_len, static_cast<uint8_t*>(block.hash)});
  });
}

int basic_cipher_sign(request_frame* frame) {
  return Serve<MessageBlock>(frame, __func__,
                             [](const MessageBlock& block) { return basic_cipher_sign(FromBlock(block)); });
}

int basic_cipher_verify(request_frame* frame) {
  return Serve<VerifyBlock>(frame, __func__, [](const VerifyBlock& block) {
    return basic_cipher_verify(VerifyArguments{Segment{}, Span(block.data_len, block.data),
                                               Span(block.sign_len, block.sign),
                                               Span(block.PK_len, block.PK)});
  });
}

int get_ASDK_cert(request_frame* frame) { return ServeUplink<get_ASDK_cert, 2>(frame, __func__); }

int get_PK_from_cert(request_frame* frame) {
  return Serve<MessageBlock>(frame, __func__,
                             [](const MessageBlock& block) { return get_PK_from_cert(FromBlock(block)); });
}

int verify_cert(request_frame* frame) {
  return Serve<TwoInputsBlock>(frame, __func__, [](const TwoInputsBlock& block) {
    return verify_cert(MessageArguments{Span(block.first_len, block.first), {}});
  });
}

int generate_mac_for_sensitive_data(request_frame* frame) {
  return Serve<SegmentBlock>(frame, __func__, [](const SegmentBlock& block) {
    return generate_mac_for_sensitive_data(FromBlock(block));
  });
}

int verify_mac_of_sensitive_data(request_frame* frame) {
  return Serve<SegmentCheckBlock>(
      frame, __func__,
      [](const SegmentCheckBlock& block) { return verify_mac_of_sensitive_data(FromBlock(block)); },
      UsableWithin);
}

int get_uplink_msg_activate_requst(request_frame* frame) {
  return ServeUplink<get_uplink_msg_activate_requst, 4>(frame, __func__);
}

int get_uplink_msg_channel_requst(request_frame* frame) {
  return ServeUplink<get_uplink_msg_channel_requst, 0>(frame, __func__);
}

int get_uplink_msg_org_key_requst(request_frame* frame) {
  return ServeUplink<get_uplink_msg_org_key_requst, 2>(frame, __func__);
}

int get_uplink_msg_session_key_requst(request_frame* frame) {
  return ServeUplink<get_uplink_msg_session_key_requst, 1>(frame, __func__);
}

int analyze_downlink_msg(request_frame* frame, uint32_t* kind, uint32_t) {
  return Serve<DownlinkBlock, true>(frame, __func__, [kind](const DownlinkBlock& block) {
    const int code =
        analyze_downlink_msg(DownlinkArguments{Span(block.downlink_msg_len, block.downlink_msg),
                                               block.downlink_msg_type,
                                               {block.destroy_report_len, block.destroy_report}});
    if (kind) *kind = *block.downlink_msg_type;
    return code;
  });
}

}  // namespace cipherkit
