#include "commands/frame_handlers.h"
#include "commands/handlers.h"
#include "commands/serve.h"

namespace cipherkit {

// Not in an unnamed namespace: ServeBlock finds them by the block's namespace.

static StreamArguments StreamOf(const SegmentBlock& block) {
  return {block.segment_ID,
          block.segment_flag,
          block.segment_current,
          Span(block.input_len, block.input),
          {block.output_len, block.output}};
}

static DataArguments FromBlock(const TalkSegmentBlock& block) {
  return {SegmentOf(block.segment_ID, block.segment_total, block.segment_current),
          Span(block.sessionID_len, block.sessionID),
          Span(block.input_len, block.input),
          {block.output_len, block.output},
          {}};
}

/// The copies and the output of an asynchronous frame, which the frame owns.
static DataArguments FromBlock(LocalAsyncBlock& block) {
  return {SegmentOf(block.segment_ID, block.segment_total, block.segment_current),
          {},
          Bytes(block.input, block.input_len),
          {&block.output_len, block.output},
          {}};
}

static OrgArguments FromBlock(OrgAsyncBlock& block) {
  return {Bytes(block.tag, block.tag_len),
          Bytes(block.TID, block.TID_len),
          Bytes(block.input, block.input_len),
          {&block.output_len, block.output}};
}

/// Decryption takes the key's name from the ciphertext, so it is not handed on.
static OrgArguments FromBlock(const OrgBlock& block, bool with_key_name) {
  return {with_key_name ? Span(block.tag_len, block.p_tag) : Bytes(),
          with_key_name ? Span(block.TID_len, block.TID) : Bytes(),
          Span(block.input_len, block.input),
          {block.output_len, block.output}};
}

int talk_data_encrypt(request_frame* frame) {
  return Serve<TalkBlock>(
      frame, __func__,
      [](const TalkBlock& block) {
        return talk_data_encrypt(DataArguments{Segment{},
                                               Span(block.sessionID_len, block.sessionID),
                                               Span(block.input_len, block.input),
                                               {block.output_len, block.output},
                                               {}});
      },
      UsableWithSession);
}

int talk_data_decrypt(request_frame* frame) {
  return Serve<TalkBlock>(frame, __func__, [](const TalkBlock& block) {
    return talk_data_decrypt(DataArguments{
        Segment{}, {}, Span(block.input_len, block.input), {block.output_len, block.output}, {}});
  });
}

int talk_data_segment_encrypt(request_frame* frame) {
  return ServeBlock<TalkSegmentBlock, DataArguments, talk_data_segment_encrypt, UsableWithSession>(frame,
                                                                                                   __func__);
}

int talk_data_segment_decrypt(request_frame* frame) {
  return ServeBlock<TalkSegmentBlock, DataArguments, talk_data_segment_decrypt>(frame, __func__);
}

int talk_data_segment_encrypt_V2(request_frame* frame) {
  return Serve<TalkSplitEncryptBlock>(frame, __func__, [](const TalkSplitEncryptBlock& block) {
    return talk_data_segment_encrypt_V2(
        DataArguments{SegmentOf(block.segment_ID, block.segment_total, block.segment_current),
                      Span(block.sessionID_len, block.sessionID),
                      Span(block.plain_data_len, block.p_plain_data),
                      {block.p_cipher_data_len, block.p_cipher_data},
                      {block.p_cipher_head_len, block.p_cipher_head}});
  });
}

int talk_data_segment_decrypt_V2(request_frame* frame) {
  return Serve<TalkSplitDecryptBlock>(frame, __func__, [](const TalkSplitDecryptBlock& block) {
    return talk_data_segment_decrypt_V2(
        DataArguments{SegmentOf(block.segment_ID, block.segment_total, block.segment_current),
                      Span(block.cipher_head_len, block.p_cipher_head),
                      Span(block.cipher_data_len, block.p_cipher_data),
                      {block.p_plain_data_len, block.p_plain_data},
                      {}});
  });
}

int local_data_sync_encrypt(request_frame* frame) {
  return ServeBlock<SegmentBlock, DataArguments, local_data_sync_encrypt, UsableWithOutput>(frame, __func__);
}

int local_data_sync_decrypt(request_frame* frame) {
  return ServeBlock<SegmentBlock, DataArguments, local_data_sync_decrypt, UsableWithOutput>(frame, __func__);
}

int local_data_encrypt(request_frame* frame) {
  return ServeBlock<LocalAsyncBlock, DataArguments, local_data_encrypt>(frame, __func__);
}

int local_data_decrypt(request_frame* frame) {
  return ServeBlock<LocalAsyncBlock, DataArguments, local_data_decrypt>(frame, __func__);
}

int local_data_stream_sync_encrypt(request_frame* frame) {
  return Serve<SegmentBlock>(
      frame, __func__,
      [](const SegmentBlock& block) { return local_data_stream_sync_encrypt(StreamOf(block)); },
      UsableStream);
}

int local_data_stream_sync_decrypt(request_frame* frame) {
  return Serve<SegmentBlock>(
      frame, __func__,
      [](const SegmentBlock& block) { return local_data_stream_sync_decrypt(StreamOf(block)); },
      UsableStream);
}

int org_data_sync_encrypt(request_frame* frame) {
  return Serve<OrgBlock>(
      frame, __func__, [](const OrgBlock& block) { return org_data_sync_encrypt(FromBlock(block, true)); },
      UsableWithKeyName);
}

int org_data_sync_decrypt(request_frame* frame) {
  return Serve<OrgBlock>(
      frame, __func__, [](const OrgBlock& block) { return org_data_sync_decrypt(FromBlock(block, false)); });
}

int org_data_encrypt(request_frame* frame) {
  return ServeBlock<OrgAsyncBlock, OrgArguments, org_data_encrypt, UsableWithKeyName>(frame, __func__);
}

int org_data_decrypt(request_frame* frame) {
  return ServeBlock<OrgAsyncBlock, OrgArguments, org_data_decrypt>(frame, __func__);
}

}  // namespace cipherkit
