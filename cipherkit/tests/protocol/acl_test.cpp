#include "cipherkit/protocol/acl.h"

#include "parties.h"

namespace {

using namespace parties;

const Bytes kAppId = FromHex("00056e6f74657300");
const Bytes kHSeq = FromHex("00000001aa000000");
const Bytes kDiversifier = Pattern(8);

const uint8_t* OrNull(const Bytes& bytes) { return bytes.empty() ? nullptr : bytes.data(); }

class Acl : public testing::Test {
 protected:
  Acl() {
    EXPECT_EQ(CipProcV2_AKDC_GenRootHKAndRootLAK(kSlot, root_hk_, root_lak_), 0);
    for (Device* device : {&creator_, &listed_, &stranger_}) device->Connect();
  }

  Bytes IdList(uint8_t creator_only, const Device* member) const {
    const Bytes head = Join({{2, creator_only, 0, 0}, ImageOf(kTid), ImageOf(creator_.uid)});
    return member ? Join({head, {0, 0, 0, 1}, ImageOf(kTid), ImageOf(member->uid)})
                  : Join({head, Bytes(4, 0xFF)});
  }

  Result CreateRequest(const Bytes& ids, const Bytes& hseq = kHSeq, const Bytes& app = kAppId) {
    return Written([&](uint8_t* out, uint32_t* size) {
      return CipProcV2_ASDK_AppGenACLReq(&creator_.record, kRequestNumber, kChannelVersion, app.data(),
                                         app.size(), ids.data(), ids.size(), hseq.data(), hseq.size(),
                                         &creator_.ak, out, size);
    });
  }

  Result HkRequest(const Device& device, const Bytes& acl) {
    return Written([&](uint8_t* out, uint32_t* size) {
      return CipProcV2_ASDK_AppGetHKReq(&device.record, nullptr, kChannelVersion, acl.data(), acl.size(),
                                        &device.ak, out, size);
    });
  }

  Result UpdateRequest(const Device& device, const Bytes& acl, const Bytes& ids, const Bytes& hseq) {
    return Written([&](uint8_t* out, uint32_t* size) {
      return CipProcV2_ASDK_AppUpdateACLReq(&device.record, nullptr, kChannelVersion, acl.data(), acl.size(),
                                            OrNull(ids), ids.size(), OrNull(hseq), hseq.size(), &device.ak,
                                            out, size);
    });
  }

  Result Answer(const Device& device, uint8_t type, const Bytes& request) {
    return Written([&](uint8_t* out, uint32_t* size) {
      if (type == 0x51) {
        return CipProcV2_AKDC_AppGenACLProc(kSlot, request.data(), request.size(), kAvailable, root_lak_,
                                            device.centre_ak, kDiversifier.data(), out, size);
      }
      if (type == 0x53) {
        return CipProcV2_AKDC_AppGetHKProc(kSlot, request.data(), request.size(), root_hk_, root_lak_,
                                           device.centre_ek, device.centre_ak, &device.tk, kAvailable, out,
                                           size);
      }
      return CipProcV2_AKDC_AppUpdateACLProc(kSlot, request.data(), request.size(), root_lak_,
                                             device.centre_ak, kAvailable, out, size);
    });
  }

  Result TakeAcl(const Device& device, const Bytes& answer) {
    return Written([&](uint8_t* out, uint32_t* size) {
      return CipProcV2_ASDK_AppUpdateACLAck(&device.record, answer.data(), answer.size(), &device.ak, out,
                                            size);
    });
  }

  Result TakeHk(const Device& device, const Bytes& answer) {
    const uint8_t* index;
    uint32_t size;
    protected_key hk;
    const int code = CipProcV2_ASDK_AppGetHKAck(&device.record, answer.data(), answer.size(), &device.ek,
                                                &device.ak, &index, &size, &hk);
    if (code != 0) return {code, {}};
    EXPECT_EQ(Bytes(index, index + size), hk_index_block_);
    return {0, device.Reveal(hk)};
  }

  Bytes Create(const Bytes& ids) {
    return Ok(TakeAcl(creator_, Ok(Answer(creator_, 0x51, Ok(CreateRequest(ids))))));
  }

  Result FetchHk(const Device& device, const Bytes& acl) {
    const Result answer = Answer(device, 0x53, Ok(HkRequest(device, acl)));
    return answer.code != 0 ? answer : TakeHk(device, answer.bytes);
  }

  Result UpdateOnServer(const Bytes& acl, const Bytes& hseq) {
    return Written([&](uint8_t* out, uint32_t* size) {
      return CipProcV2_AKDC_ServerUpdateACLProc(kSlot, acl.data(), acl.size(), nullptr, 0, hseq.data(),
                                                hseq.size(), root_lak_, out, size);
    });
  }

  const Centre centre_;
  Device creator_{centre_, 1}, listed_{centre_, 2}, stranger_{centre_, 3};
  uint8_t root_hk_[16], root_lak_[16];
  const Bytes hk_index_block_ =
      Join({FromHex("0000001400050008"), FromText("notes"), kDiversifier, Bytes(3)});
};

TEST_F(Acl, OnlyTheUsersOfTheListGetTheKey) {
  const Bytes ids = IdList(1, &listed_), acl = Create(ids);
  EXPECT_EQ(acl, WithCrc(Join({ids, hk_index_block_, kHSeq, Slice(acl, 72, 16), Bytes(4)})));
  EXPECT_EQ(VerifyHKIndex(hk_index_block_.data()), 0);

  Bytes hk(16), in_kek_form(16);
  CipAlgo_ASDK_MAC(hk_index_block_.data(), 24, Centre::Reveal(root_hk_).data(), hk.data());
  EXPECT_EQ(Ok(FetchHk(creator_, acl)), hk);
  EXPECT_EQ(Ok(FetchHk(listed_, acl)), hk);
  EXPECT_EQ(FetchHk(stranger_, acl).code, -535);
  EXPECT_EQ(Ok(FetchHk(stranger_, Create(IdList(1, nullptr)))), hk);
  ASSERT_EQ(
      CipProcV2_AKDC_ServerGetHKProc(kSlot, acl.data(), acl.size(), root_hk_, root_lak_, in_kek_form.data()),
      0);
  EXPECT_EQ(Centre::Reveal(in_kek_form.data()), hk);

  const Bytes forged = Patched(acl, 32, ImageOf(stranger_.uid));
  EXPECT_EQ(HkRequest(stranger_, forged).code, -377);
  EXPECT_EQ(FetchHk(stranger_, WithCrc(forged)).code, -448);
}

TEST_F(Acl, AnUpdateKeepsTheKeyAndWhatItDoesNotName) {
  const Bytes ids = IdList(2, &listed_), acl = Create(ids), hseq = FromHex("00000000");
  const auto update = [&](const Bytes& new_ids, const Bytes& new_hseq) {
    return Ok(
        TakeAcl(listed_, Ok(Answer(listed_, 0x55, Ok(UpdateRequest(listed_, acl, new_ids, new_hseq))))));
  };
  EXPECT_EQ(Slice(update({}, hseq), 0, 68), Join({ids, hk_index_block_, hseq}));
  EXPECT_EQ(Ok(UpdateOnServer(acl, hseq)), update({}, hseq));
  const Bytes handed_on = update(IdList(2, &stranger_), {});
  EXPECT_EQ(Ok(FetchHk(stranger_, handed_on)), Ok(FetchHk(listed_, acl)));
  EXPECT_EQ(FetchHk(listed_, handed_on).code, -535);

  const Bytes from_server = Ok(Written([&](uint8_t* out, uint32_t* size) {
    return CipProcV2_AKDC_ServerGenACLProc(kSlot, kAppId.data(), 0, ids.data(), ids.size(), kHSeq.data(),
                                           kHSeq.size(), root_lak_, kDiversifier.data(), out, size);
  }));
  EXPECT_EQ(from_server, acl);
}

TEST_F(Acl, BothSidesKeepOthersFromUpdatingACreatorOnlyList) {
  const Bytes acl = Create(IdList(1, &listed_));
  EXPECT_EQ(UpdateRequest(listed_, acl, {}, kHSeq).code, -378);
  EXPECT_EQ(UpdateOnServer(acl, kHSeq).code, -378);

  Bytes request = Ok(UpdateRequest(creator_, acl, {}, kHSeq));
  EXPECT_EQ(Answer(creator_, 0x55, request).code, 0);
  request = Patched(request, 12, ImageOf(listed_.uid));
  CipAlgo_ASDK_MAC(request.data(), request.size() - 16, listed_.Reveal(listed_.ak).data(),
                   &request[request.size() - 16]);
  EXPECT_EQ(Answer(listed_, 0x55, request).code, -378);
}

TEST_F(Acl, MalformedPiecesAreNotSent) {
  const Bytes ids = IdList(1, nullptr);
  EXPECT_EQ(CreateRequest(ids, kHSeq, {0}).code, -380);
  EXPECT_EQ(CreateRequest(Flipped(ids, 0)).code, -379);
  // Sixteen times this count is 0 in 32 bits.
  EXPECT_EQ(CreateRequest(Patched(ids, 20, FromHex("10000000"))).code, -379);
  EXPECT_EQ(CreateRequest(ids, FromHex("fffffffd")).code, -449);
  EXPECT_EQ(CreateRequest(ids, Patched(Bytes(4 + 65500), 0, FromHex("0000ffdc"))).code, -449);
  EXPECT_EQ(GetIDListLen(ids.data()), 24u);
  EXPECT_EQ(GetHSeqLen(FromHex("fffffffd").data()), 0xFFFFFFFF);
  EXPECT_EQ(GetAppIDLen(FromHex("0007").data()), 12u);
}

TEST_F(Acl, TheParserNamesThePieceThatIsCut) {
  const Bytes acl = Create(IdList(1, &listed_));
  uint32_t n[5];
  for (size_t size = 0; size <= 88; ++size) {
    const int expected = size < 24 ? 1 : size < 40 ? 2 : size < 64 ? 3 : size < 88 ? 4 : 0;
    EXPECT_EQ(GetACLLenAndGetHKIndexHSeq(Slice(acl, 0, size).data(), size, n, n + 1, n + 2, n + 3, n + 4),
              expected);
  }
  EXPECT_EQ(std::vector(n, n + 5), std::vector<uint32_t>({88, 40, 24, 64, 8}));
}

TEST_F(Acl, CutMessagesAndExtremeLengthsAreRefused) {
  const Bytes ids = IdList(1, &listed_), acl = Create(ids);
  for (const Bytes& request :
       {Ok(CreateRequest(ids)), Ok(HkRequest(creator_, acl)), Ok(UpdateRequest(creator_, acl, ids, kHSeq))}) {
    const uint8_t type = request[1];
    SCOPED_TRACE(int{type});
    const Bytes answer = Ok(Answer(creator_, type, request));
    EXPECT_EQ(
        Slice(answer, 0, 40),
        Join({{2, uint8_t(type + 1), 0, uint8_t(answer.size() - 4)}, Slice(request, 4, 32), {1, 0, 0, 0}}));
    for (auto* attack : {ExpectEveryCutRefused, ExpectExtremeWordsRefused}) {
      attack(request, [&](const Bytes& bad) { return Answer(creator_, type, bad).code; });
      attack(answer, [&](const Bytes& bad) {
        return (type == 0x53 ? TakeHk(creator_, bad) : TakeAcl(creator_, bad)).code;
      });
    }
  }
}

}  // namespace
