// What the sources of the key heads share.
#pragma once

#include <optional>

#include "cipherkit/protocol/key_heads.h"
#include "primitives/bytes.h"

namespace cipherkit {

/// What an opened head holds. The material's wrap IV and check bytes are not recovered.
struct HeadContent {
  key_material material;
  Block check_block;
};

/// Copies out an opened head; `check_block` may be null.
void GiveContent(const HeadContent& content, uint8_t* data_iv, uint8_t* data_key, uint8_t* mac_key,
                 uint8_t* check_block);

/// Copies `given` or, when that is null, computes the material's check block.
void SetCheckBlock(const key_material& material, const uint8_t* given, Block& out);

/// The size that the CWK at `head` claims, if `available` holds that much.
std::optional<uint32_t> MeasureCwk(const uint8_t* head, uint32_t available);

}  // namespace cipherkit
