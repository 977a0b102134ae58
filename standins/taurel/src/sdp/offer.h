#pragma once

#include "sdp/description.h"

namespace taurel {

struct SsrcPair {
  std::uint32_t media = 0;
  std::uint32_t rtx = 0;
};

struct OfferedStream {
  std::string id;
  bool screen = false;
  std::optional<std::uint32_t> audio;
  std::optional<SsrcPair> main;
  std::optional<SsrcPair> small;
};

struct Offer {
  std::uint32_t session_id = 0;
  int version = 0;
  std::string cname;
  IceCredentials ice;
  std::string fingerprint;
  bool video_section = false;
  bool data_section = false;
  std::vector<OfferedStream> streams;
};

/// The Plan B text of `offer`. Callers rewrite it line by line and rely on its order.
std::string WriteOffer(const Offer& offer);

}  // namespace taurel
