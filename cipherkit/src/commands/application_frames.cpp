#include "commands/frame_handlers.h"
#include "commands/handlers.h"
#include "commands/serve.h"

namespace cipherkit {

// Not in an unnamed namespace: ServeBlock finds them by the block's namespace.

static DataArguments FromBlock(const AppDataBlock& block) {
  return {SegmentOf(block.segment_ID, block.segment_total, block.segment_current),
          Span(block.cipher_head_len, block.cipher_head),
          Span(block.input_len, block.input),
          {block.output_len, block.output},
          {}};
}

int get_uplink_msg_third_app_create_key(request_frame* frame) {
  return Serve<CreateKeyBlock>(frame, __func__, [](const CreateKeyBlock& block) {
    const info_record& info = block.creater_info;
    return get_uplink_msg_third_app_create_key(AclArguments{block.authorization_tag,
                                                            Span(info.info_1_len, info.info_1),
                                                            Span(info.info_2_len, info.info_2),
                                                            block.receiver_num,
                                                            block.receiver_info,
                                                            {block.uplink_msg_len, block.uplink_msg}});
  });
}

int receive_downlink_msg_third_app_create_key(request_frame* frame) {
  return ServeBlock<MessageBlock, MessageArguments, receive_downlink_msg_third_app_create_key>(frame,
                                                                                               __func__);
}

int get_uplink_msg_third_app_apply_key(request_frame* frame) {
  return Serve<ApplyKeyBlock>(frame, __func__, [](const ApplyKeyBlock& block) {
    return get_uplink_msg_third_app_apply_key(
        MessageArguments{Span(block.request_info.info_1_len, block.request_info.info_1),
                         {block.uplink_msg_len, block.uplink_msg}});
  });
}

int receive_downlink_msg_third_app_apply_key(request_frame* frame) {
  return ServeBlock<MessageBlock, MessageArguments, receive_downlink_msg_third_app_apply_key>(frame,
                                                                                              __func__);
}

int get_uplink_msg_third_app_update_ACL(request_frame* frame) {
  return Serve<UpdateAclBlock>(frame, __func__, [](const UpdateAclBlock& block) {
    const info_record& info = block.creater_info;
    return get_uplink_msg_third_app_update_ACL(AclArguments{block.new_authorization_tag,
                                                            Span(block.old_ACL_len, block.old_ACL),
                                                            Span(info.info_1_len, info.info_1),
                                                            block.receiver_num,
                                                            block.receiver_info,
                                                            {block.uplink_msg_len, block.uplink_msg}});
  });
}

int receive_downlink_msg_third_app_update_ACL(request_frame* frame) {
  return ServeBlock<MessageBlock, MessageArguments, receive_downlink_msg_third_app_update_ACL>(frame,
                                                                                               __func__);
}

int get_uplink_msg_third_app_apply_cert(request_frame* frame) {
  return Serve<OutputBlock>(frame, __func__, [](const OutputBlock& block) {
    return get_uplink_msg_third_app_apply_cert(MessageArguments{{}, {block.output_len, block.output}});
  });
}

int receive_downlink_msg_third_app_apply_cert(request_frame* frame) {
  return Serve<InputBlock>(frame, __func__, [](const InputBlock& block) {
    return receive_downlink_msg_third_app_apply_cert(
        MessageArguments{Span(block.input_len, block.input), {}});
  });
}

int third_app_cipher_head_generate(request_frame* frame) {
  return Serve<HeadGenerateBlock>(
      frame, __func__,
      [](const HeadGenerateBlock& block) {
        return third_app_cipher_head_generate(HeadArguments{Bytes(),
                                                            block.key_head_type,
                                                            Bytes(block.related_info, block.related_info_len),
                                                            {block.cipher_head_len, block.cipher_head}});
      },
      UsableWithin);
}

int third_app_cipher_head_check(request_frame* frame) {
  return Serve<HeadCheckBlock>(frame, __func__, [](const HeadCheckBlock& block) {
    return third_app_cipher_head_check(
        HeadCheckArguments{Span(block.cipher_head_len, block.cipher_head), block.head_type});
  });
}

int third_app_cipher_head_exchange(request_frame* frame) {
  return Serve<HeadExchangeBlock>(
      frame, __func__,
      [](const HeadExchangeBlock& block) {
        return third_app_cipher_head_exchange(
            HeadArguments{Span(block.old_cipher_head_len, block.old_cipher_head),
                          block.key_head_type,
                          Bytes(block.related_info, block.related_info_len),
                          {block.new_cipher_head_len, block.new_cipher_head}});
      },
      UsableWithin);
}

int third_app_data_encrypt(request_frame* frame) {
  return ServeBlock<AppDataBlock, DataArguments, third_app_data_encrypt>(frame, __func__);
}

int third_app_data_decrypt(request_frame* frame) {
  return ServeBlock<AppDataBlock, DataArguments, third_app_data_decrypt>(frame, __func__);
}

int third_app_cipher_head_and_related_info_match_check(request_frame* frame) {
  return Serve<TwoInputsBlock>(
      frame, __func__,
      [](const TwoInputsBlock& block) {
        return third_app_cipher_head_and_related_info_match_check(HeadArguments{
            Span(block.first_len, block.first), 0, Span(block.second_len, block.second), Output()});
      },
      UsableBoth);
}

int third_app_generate_sign(request_frame* frame) {
  return ServeBlock<SegmentBlock, DataArguments, third_app_generate_sign>(frame, __func__);
}

int third_app_verify_sign(request_frame* frame) {
  return ServeBlock<SegmentCheckBlock, VerifyArguments, third_app_verify_sign, UsableWithin>(frame, __func__);
}

int third_app_convert_sign(request_frame* frame) {
  return ServeBlock<MessageBlock, MessageArguments, third_app_convert_sign>(frame, __func__);
}

}  // namespace cipherkit
