// SM2 through the openssl command, which wants its keys and values as DER.
#pragma once

#include <fstream>

#include "test_bytes.h"
#include "testing/temp_dir.h"

namespace test_bytes {

inline Bytes Der(uint8_t tag, const Bytes& content) {
  const auto size = static_cast<uint8_t>(content.size());
  return Join({size < 128 ? Bytes{tag, size} : Bytes{tag, 0x81, size}, content});
}

inline Bytes DerInteger(Bytes number) {
  while (number.size() > 1 && number[0] == 0) number.erase(number.begin());
  return Der(2, number[0] & 0x80 ? Join({{0}, number}) : number);
}

/// The contents of a short sequence's members, its integers as 32 bytes.
inline std::vector<Bytes> DerMembers(const Bytes& der) {
  std::vector<Bytes> members;
  for (size_t at = der.at(1) == 0x81 ? 3 : 2; at < der.size(); at += 2 + der[at + 1]) {
    Bytes content = Slice(der, at + 2, der[at + 1]);
    if (der[at] == 2) content = Slice(Join({Bytes(32), content}), content.size(), 32);
    members.push_back(content);
  }
  return members;
}

class OpenSslSm2 {
 public:
  Bytes Sign(const Bytes& private_key, const Bytes& digest) {
    const auto members = DerMembers(Run({"-sign", "-inkey", PrivateKey(private_key)}, digest));
    return Join({members.at(0), members.at(1)});
  }

  /// With a signer ID, `input` is the message; without, its digest. Fails the test when refused.
  void ExpectValid(const Bytes& point, const Bytes& input, const Bytes& signature,
                   const Bytes& signer_id = {}) {
    const Bytes der =
        Der(0x30, Join({DerInteger(Slice(signature, 0, 32)), DerInteger(Slice(signature, 32, 32))}));
    std::vector<std::string> arguments = {"-verify",        "-pubin",   "-inkey",
                                          PublicKey(point), "-sigfile", File("signature", der)};
    if (!signer_id.empty()) {
      arguments.insert(arguments.end(),
                       {"-rawin", "-digest", "sm3", "-pkeyopt", "hexdistid:" + ToHex(signer_id)});
    }
    Run(arguments, input);
  }

  /// Ciphertexts are C1, C2, C3 here.
  Bytes Encrypt(const Bytes& point, const Bytes& message) {
    const auto members = DerMembers(Run({"-encrypt", "-pubin", "-inkey", PublicKey(point)}, message));
    return Join({members.at(0), members.at(1), members.at(3), members.at(2)});
  }

  Bytes Decrypt(const Bytes& private_key, const Bytes& cipher) {
    const size_t size = cipher.size() - 96;
    return Run({"-decrypt", "-inkey", PrivateKey(private_key)},
               Der(0x30, Join({DerInteger(Slice(cipher, 0, 32)), DerInteger(Slice(cipher, 32, 32)),
                               Der(4, Slice(cipher, 64 + size, 32)), Der(4, Slice(cipher, 64, size))})));
  }

  Bytes PointOf(const Bytes& private_key) {
    const Bytes der =
        OpenSsl({"pkey", "-inform", "DER", "-in", PrivateKey(private_key), "-pubout", "-outform", "DER"});
    return Slice(der, der.size() - 64, 64);
  }

 private:
  Bytes Run(std::vector<std::string> arguments, const Bytes& input) {
    arguments.insert(arguments.begin(), {"pkeyutl", "-keyform", "DER", "-in", File("input", input)});
    return OpenSsl(arguments);
  }

  std::string PublicKey(const Bytes& point) {
    return File("public", Join({FromHex("3059301306072a8648ce3d020106082a811ccf5501822d03420004"), point}));
  }

  std::string PrivateKey(const Bytes& key) {
    return File("private", Join({FromHex("30310201010420"), key, FromHex("a00a06082a811ccf5501822d")}));
  }

  std::string File(const std::string& name, const Bytes& content) {
    const std::string path = folder_.Path(name).value();
    std::ofstream(path, std::ios::binary) << ToText(content);
    return path;
  }

  test_support::TempDir folder_;
};

}  // namespace test_bytes
