/*
 * Offers the field, scalar and point arithmetic on arrays of 32-bit words, the least significant
 * word first, in plain instead of Montgomery form. Most functions convert their arguments with
 * Number(), Element(), Affine() or Jacobian(), call their namesake in sm2 and write the result
 * with a Store() overload. modadd(), modsub() and modinv() take the modulus from the caller and so
 * work on the words themselves. Where there is an `r`, it is written after the operands have been
 * read, so it may be the same array as one of them.
 */
#include "primitives/sm2/word_operations.h"

#include <algorithm>

#include "primitives/sm2/curve.h"

namespace sm2 = cipherkit::sm2;

// The limbs of sm2::P, each split with its low half first: 0xFFFFFFFF00000000 becomes 0x00000000,
// 0xFFFFFFFF.
const uint32_t P[8] = {0xFFFFFFFF, 0xFFFFFFFF, 0x00000000, 0xFFFFFFFF,
                       0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFE};
const uint32_t A[8] = {0xFFFFFFFC, 0xFFFFFFFF, 0x00000000, 0xFFFFFFFF,
                       0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFE};
const uint32_t B[8] = {0x4D940E93, 0xDDBCBD41, 0x15AB8F92, 0xF39789F5,
                       0xCF6509A7, 0x4D5A9E4B, 0x9D9F5E34, 0x28E9FA9E};
const uint32_t N[8] = {0x39D54123, 0x53BBF409, 0x21C6052B, 0x7203DF6B,
                       0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFE};
const uint32_t G[16] = {0x334C74C7, 0x715A4589, 0xF2660BE1, 0x8FE30BBF, 0x6A39C994, 0x5F990446,
                        0x1F198119, 0x32C4AE2C, 0x2139F0A0, 0x02DF32E5, 0xC62A4740, 0xD0A9877C,
                        0x6B692153, 0x59BDCEE3, 0xF4F6779C, 0xBC3736A2};

// The comb's teeth, which basepointmul's own tables hold in the faster form.
const uint32_t base_table_1[16][16] = {
    {},
    {0x334C74C7, 0x715A4589, 0xF2660BE1, 0x8FE30BBF, 0x6A39C994, 0x5F990446, 0x1F198119, 0x32C4AE2C,
     0x2139F0A0, 0x02DF32E5, 0xC62A4740, 0xD0A9877C, 0x6B692153, 0x59BDCEE3, 0xF4F6779C, 0xBC3736A2},
    {0xB5824517, 0xE18BD546, 0x91CAA486, 0x673891D7, 0xDF9F9A14, 0xBA220B99, 0x55C1DA54, 0x95AFBD11,
     0x334ACDCB, 0x8E4450EB, 0x8A53F20D, 0xC3C7D189, 0x4053017C, 0x2EEE750F, 0x517388C2, 0xE8A6D82C},
    {0xB99FBA55, 0xF81C8DA9, 0x49FEEF6E, 0x137F6C61, 0x94DA9AD4, 0xCB129AA4, 0x7D123DB6, 0x82A0F540,
     0x72C4DBC9, 0xFDECA007, 0x0CF58373, 0xA961B58F, 0xE973F9C3, 0xECACAB94, 0x6A22CA3F, 0xF12FA469},
    {0xD13A42ED, 0xEAE3D9A9, 0x484E1B38, 0x2B2308F6, 0x88C21F3A, 0x3DB7B248, 0x74D55DA9, 0xB692E5B5,
     0xE295E5AB, 0xD186469D, 0x73438E6D, 0xDB61AC17, 0x544926F9, 0x5A924F85, 0x0F3FB613, 0xA175051B},
    {0x62C8D58B, 0xA72D084F, 0xEAF48FD7, 0xE3D6467D, 0x128A56A7, 0x8FE75E5A, 0xFF2B68BD, 0xC0023FE7,
     0x316815F9, 0x64F67782, 0x19A69CD2, 0xB52B6D9B, 0x89CBBADE, 0x5D1ED6FA, 0xE7F4CCDB, 0x796C910E},
    {0xC5F13015, 0x1B2150C1, 0x5D952C9B, 0xDAABA91B, 0x3F546142, 0x0E8CC24C, 0x3705F260, 0x75A34B24,
     0x1CEF1339, 0x77D19542, 0x0C3A0623, 0x636644AA, 0x6EEB2444, 0x4683DF17, 0x3535E74D, 0x642CE3BD},
    {0x6E7ECC08, 0x4A59AC2C, 0x4F191D63, 0xAF2B7116, 0xB284554F, 0x3622A87F, 0x441E9CD0, 0xD9EB397B,
     0x93B6A54D, 0xA66B8A48, 0x0B4A663A, 0x26FB89A4, 0xEEDFC9F4, 0xAFA87501, 0x66F98108, 0xF3F000BC},
    {0xE031D616, 0xAD8BC68C, 0xE4003187, 0x16888D8E, 0x3BB8B600, 0x44C0757F, 0xF0164245, 0x793FAE7A,
     0x973F333B, 0x210CD042, 0x2DBD25F9, 0x08666FF5, 0xF5F7AD5D, 0x65C5B129, 0x19B3219A, 0xE03D7A8D},
    {0xE0E00392, 0xD68BFBAC, 0xD3445DC7, 0x261014F7, 0x14A071EE, 0xD9F46B27, 0x0810B682, 0x1B200AF3,
     0x2AE69BCD, 0x0D91D8B1, 0xBF8CD981, 0x74A08F17, 0xF0D2B82D, 0xD822913C, 0xB05BFAD2, 0x248B7AF0},
    {0x9E62F2E2, 0xBA119A04, 0x4DF05AE5, 0xF278E8A3, 0x4EB5D180, 0xD269F356, 0x4F957CB1, 0x8E74AD0F,
     0xBD76E2DD, 0x112FF4DA, 0x630FDB7F, 0x91373F20, 0x4992904C, 0xF43EAB47, 0xAF3B6DB4, 0x55A5CCC7},
    {0xBDD23DE9, 0x5AD104A8, 0xEB71C2C1, 0xF5A9E515, 0xBA95C174, 0x390542A0, 0x426491BF, 0x4C55FB20,
     0xEF626289, 0x91525735, 0x88F09635, 0xD2ED977F, 0x7A8A8521, 0xFD48731B, 0xB8FDEBEA, 0x08F89A03},
    {0x35EB8E2E, 0x7E8E61EA, 0xB98A762C, 0x1BB2700D, 0x7738C17C, 0xD81EA23B, 0x6DBA26A3, 0xF9DEF2A4,
     0xD05E329F, 0x183A7912, 0x96CCDE0E, 0x34664A08, 0x614283BB, 0x56C22652, 0xD5FF0513, 0x91692899},
    {0xF3BDBE19, 0x449D48D8, 0xCC8510CB, 0xAB95DE03, 0x3F8BFB25, 0xAEF15946, 0xDAE3CA8B, 0xDA72C379,
     0xE82CC3EA, 0xCBA9315C, 0x38A58020, 0x4E524BAC, 0x538E348C, 0x36BA2752, 0x75ED450F, 0xB170D0DA},
    {0x2B4F8DA6, 0x947AF0F5, 0x17827976, 0x7EDA17D9, 0x705853A0, 0x5BA79A0C, 0x3FB2DDC7, 0xA5D9873B,
     0xA5FD9CE9, 0xC2A48162, 0x26F25F02, 0x80EE8AE5, 0x633BE6A9, 0xF60C8EF6, 0x29A84A35, 0xE2E23F02},
    {0x86BB6AFB, 0xBC4945BD, 0xEBA46FEE, 0x237EB711, 0x7B86EB33, 0x7C1DB58B, 0x273B3AC7, 0xD94EB728,
     0x9568D0A4, 0xBE1717E5, 0x45F70212, 0x4A6067CC, 0xAFC2FB17, 0x19B32EB5, 0xC3AC9D3C, 0xBE3C1E7A},
};
const uint32_t base_table_2[16][16] = {
    {},
    {0xAE53C1E9, 0x68A88405, 0xFD558656, 0x51E46707, 0x86896C10, 0x71E834CF, 0xE10D581F, 0x3D251B54,
     0xEEB19032, 0x1884D5B0, 0x53E526FE, 0xEEAF7298, 0x1A8D8C11, 0x5931F683, 0xFB98B4D8, 0x87891D33},
    {0xCAC14893, 0x9047673F, 0xBFB58659, 0xF5DF5D83, 0x1642E71A, 0x0A6230C8, 0x00777791, 0xEF14B338,
     0xA3386FCA, 0xCF1E99AF, 0x91313D53, 0x7ACE9377, 0x6DCD01BB, 0x36FE159B, 0x2E2B960A, 0xC9BC50D0},
    {0xE12E162D, 0x716E5A7E, 0x62DD5A00, 0xBBF9BB2C, 0x4144DD05, 0xCA235CCB, 0x8F70520E, 0xBCB7DE0F,
     0x947CB8EB, 0x981E8964, 0xA04DE08D, 0x53C7102E, 0xAFC6A10D, 0xE9076332, 0x6B58C35D, 0x93D90F77},
    {0x678337EE, 0x834DBFF6, 0xFEF0785A, 0xC607E811, 0xE30A298B, 0xAAEFC62B, 0x326AFAD3, 0xEB5CA335,
     0x84AF54A8, 0x9774FE13, 0x785388B4, 0xCA4B6EF5, 0x66F6C642, 0x1346C82D, 0xAA2D53CE, 0xEDCC0C2A},
    {0x64B9E6F4, 0xB896B3F7, 0x736FB3D0, 0x47E4018C, 0x07413920, 0xFC2FC867, 0x8E1AEAE7, 0x1A852642,
     0x50E2AE60, 0x13868026, 0x995384D0, 0x7474DEDC, 0xDD43B011, 0x2C4CC396, 0x141DE1B0, 0x63B0E9C7},
    {0x69D17771, 0xEB5FB3B3, 0x933ED257, 0x1FE07B18, 0xE3673912, 0xDFC4C81C, 0x6A91A647, 0x913614C6,
     0xC0BA877F, 0x18AEE853, 0xECEFF091, 0x03109C2D, 0x7E4EE08C, 0x8532307E, 0x6E6CE0BB, 0xCEF0791A},
    {0x057A4A0F, 0xF0E9F5D8, 0x9F125AA9, 0xBBF7F8B4, 0x283187C2, 0x51E8FDD6, 0x59D36298, 0xE0997D47,
     0x6F4221C3, 0x67EC3C5C, 0xC860722F, 0x3EA275DB, 0x3859F5E2, 0x152D01E2, 0x12680F44, 0xFB574043},
    {0x49BE2A1F, 0x21AC3DF8, 0xC51D112F, 0x11006E9F, 0x4775C857, 0x9151AA58, 0xBA04A8D9, 0x5159D218,
     0x25FD1866, 0x98B7D1A9, 0xFC2AD9D8, 0x8F4753CA, 0x569C05A9, 0x8EB91EC1, 0x27E13F11, 0x4ABBD1AE},
    {0xB2C11F4C, 0x616F6644, 0x0E540758, 0x251CD714, 0x10F02017, 0xF927A401, 0xC1C941B6, 0x92FF3CC3,
     0x13F565FE, 0x32499062, 0xEB9DBD4E, 0x4633E3DD, 0xC402E6C2, 0xEA9A9D1E, 0xB14BB7CF, 0xDC84CE34},
    {0x436FF69A, 0xA93E23E5, 0x9B63EFCE, 0x52DCB0A7, 0x9E90CB41, 0x34F6538A, 0x00234BC0, 0x9CAC08F2,
     0x5174A02D, 0x6661825B, 0xE036BE57, 0x07D4D06D, 0x0AE6BD27, 0x589D7461, 0x7FC91A93, 0xA296F557},
    {0xD29721D0, 0x10ACEFA9, 0xB5BCD340, 0x8B0F6B8B, 0x3D86785C, 0x921D318C, 0xC16AA378, 0xD6916F3B,
     0x7AD84A0E, 0x2A0D646A, 0x2FE7E97A, 0x7B93256C, 0x26479E41, 0x5765E276, 0x2DAACED3, 0xAE9DA227},
    {0xF7F34AC5, 0x56FDC215, 0xDA3877D3, 0xEBCB4FF2, 0xABA6B832, 0x1EB96792, 0xA24741AA, 0x807CE6BE,
     0x9C721FB4, 0xFF1C1010, 0x796353A7, 0xD187D4BC, 0x9AF2D303, 0x7639AE74, 0xD56C9286, 0xAFF6D783},
    {0x6290DD01, 0x6002D51B, 0x99A836A5, 0xCBA3AB00, 0xE00D2528, 0x71776611, 0x87FCE119, 0xFAF2CB8C,
     0xDF6882AE, 0xD445228B, 0x7CBCE919, 0xCBBFADE1, 0xA2EB2453, 0x837B6335, 0x8597F6B6, 0x11AD7C4B},
    {0x8CF2E399, 0x48DE8F36, 0x30A74277, 0x7AE3D256, 0xC505323F, 0xDEF1A9A6, 0x4B8D9672, 0xE55F203B,
     0x9A1E6E97, 0xC58D8F0D, 0xB2737A76, 0xE160E6D4, 0xD47CBDD8, 0xD60BD087, 0x4D5FEF53, 0x687D4136},
    {0x056BBF9B, 0x83F21BBE, 0x0B4BA5AB, 0x4C2A9D12, 0x45B64E4F, 0xFF383D18, 0x06DD7867, 0x8F13CC8D,
     0x424F0995, 0xF3A292D8, 0xE7CBE44B, 0xFD2546EA, 0x6C1E75A3, 0x67D14DEE, 0xC93FB5A8, 0x53B49E6C},
};

namespace {

using Words = uint32_t[8];

// Pairs words into limbs, the odd-numbered one on top: 0x334C74C7, 0x715A4589 at the start of G
// give the limb 0x715A4589334C74C7.
sm2::ecc_num Number(const uint32_t* words) {
  sm2::ecc_num number;
  for (int i = 0; i < 4; ++i) number[i] = uint64_t{words[2 * i + 1]} << 32 | words[2 * i];
  return number;
}

void Store(const sm2::ecc_num& number, uint32_t* words) {
  for (int i = 0; i < 4; ++i) {
    words[2 * i] = static_cast<uint32_t>(number[i]);
    words[2 * i + 1] = static_cast<uint32_t>(number[i] >> 32);
  }
}

// Any 256-bit value is accepted and taken modulo P, so P + 1 acts as 1.
sm2::Element Element(const uint32_t* words) { return sm2::ToElement(Number(words)); }

void Store(const sm2::Element& element, uint32_t* words) { Store(sm2::ToNumber(element), words); }

// Zero stays zero in Montgomery form, so sixteen zero words still mean the point at infinity.
sm2::ecc_affine_point Affine(const uint32_t* words) { return {Element(words), Element(words + 8)}; }

void Store(const sm2::ecc_affine_point& point, uint32_t* words) {
  Store(point.x, words);
  Store(point.y, words + 8);
}

sm2::ecc_jacobian_point Jacobian(const uint32_t* words) {
  return {Element(words), Element(words + 8), Element(words + 16)};
}

void Store(const sm2::ecc_jacobian_point& point, uint32_t* words) {
  if (sm2::IsZero(point.z.limbs)) {
    // Any x and y may stand beside z = 0, so infinity is written in one fixed form, (1, 1, 0), and
    // equal results have equal words.
    constexpr uint32_t kInfinity[24] = {1, 0, 0, 0, 0, 0, 0, 0, 1};
    std::copy(std::begin(kInfinity), std::end(kInfinity), words);
    return;
  }
  Store(point.x, words);
  Store(point.y, words + 8);
  Store(point.z, words + 16);
}

/// 2^256 modulo the modulus, which lies above 2^255.
sm2::ecc_num Wrap(const sm2::ecc_num& modulus) {
  sm2::ecc_num wrap;
  uint64_t borrow = 1;
  for (int i = 0; i < 4; ++i) {
    // 2^256 - m is ~m + 1, and `borrow` is that 1. It moves on only while a limb wraps to 0. For P
    // the limbs come out as 1, 0xFFFFFFFF, 0 and 0x100000000.
    wrap[i] = ~modulus[i] + borrow;
    borrow = borrow && wrap[i] == 0;
  }
  return wrap;
}

/// r := a + b or a - b; returns the carry or borrow out of the top word.
uint32_t AddWords(uint32_t* r, const uint32_t* a, const uint32_t* b) {
  uint64_t carry = 0;
  for (int i = 0; i < 8; ++i) {
    // Two words and a carry stay below 2^33, so the shift below leaves 0 or 1.
    carry += uint64_t{a[i]} + b[i];
    r[i] = static_cast<uint32_t>(carry);
    carry >>= 32;
  }
  return static_cast<uint32_t>(carry);
}

uint32_t SubtractWords(uint32_t* r, const uint32_t* a, const uint32_t* b) {
  uint64_t borrow = 0;
  for (int i = 0; i < 8; ++i) {
    const uint64_t difference = uint64_t{a[i]} - b[i] - borrow;
    r[i] = static_cast<uint32_t>(difference);
    // A negative difference wraps around 2^64 and sets bit 63: 0 - 1 stores 0xFFFFFFFF and borrows
    // 1 from the next word.
    borrow = difference >> 63;
  }
  return static_cast<uint32_t>(borrow);
}

bool IsZero(const uint32_t* a) {
  return std::all_of(a, a + 8, [](uint32_t word) { return word == 0; });
}

/// a := (top, a) / 2.
void ShiftRight(uint32_t* a, uint32_t top) {
  // Goes from the lowest word up, since a[i] needs the old a[i + 1]. The low bit of `top` becomes
  // bit 255, which brings back the carry that Halve() gets from AddWords().
  for (int i = 0; i < 8; ++i) a[i] = a[i] >> 1 | (i < 7 ? a[i + 1] : top) << 31;
}

/// a := a / 2 modulo the odd m: (a + m) / 2, in 257 bits, when a is odd.
void Halve(uint32_t* a, const uint32_t* m) { ShiftRight(a, a[0] & 1 ? AddWords(a, a, m) : 0); }

}  // namespace

// 1 for a >= b, equal values included; modadd() and modinv() depend on the tie counting as 1.
int compare(const uint32_t a[8], const uint32_t b[8]) { return sm2::compare(Number(a), Number(b)) ? 1 : 0; }

void add(uint32_t r[8], const uint32_t a[8], const uint32_t b[8]) {
  Store(sm2::add(Element(a), Element(b)), r);
}

void sub(uint32_t r[8], const uint32_t a[8], const uint32_t b[8]) {
  Store(sm2::sub(Element(a), Element(b)), r);
}

void mod(uint32_t r[8], const uint32_t c[16]) {
  // c is high * 2^256 + low, and 2^256 may be replaced by what it leaves modulo P. For c = 2^256,
  // high is 1 and low is 0, so the result is this constant. It is computed once, on the first
  // call.
  static const sm2::Element wrap = sm2::ToElement(Wrap(sm2::P.value));
  Store(sm2::add(sm2::mul(Element(c + 8), wrap), Element(c)), r);
}

void mul(uint32_t r[8], const uint32_t a[8], const uint32_t b[8]) {
  Store(sm2::mul(Element(a), Element(b)), r);
}

void squ(uint32_t r[8], const uint32_t a[8]) { Store(sm2::squ(Element(a)), r); }

void inv(uint32_t r[8], const uint32_t a[8]) { Store(sm2::inv(Element(a)), r); }

void modorder(uint32_t r[8], const uint32_t c[16]) {
  static const sm2::ecc_num wrap = Wrap(sm2::N.value);
  // The same folding as in mod(), but Number() does not reduce, so each half goes through
  // modorder() before it enters mulmodorder() or modadd().
  const sm2::ecc_num high = sm2::mulmodorder(sm2::modorder(Number(c + 8)), wrap);
  Store(sm2::modadd(high, sm2::modorder(Number(c))), r);
}

void modadd(uint32_t r[8], const uint32_t a[8], const uint32_t b[8], const uint32_t m[8]) {
  Words sum;
  // With a and b below m the sum is below 2 * m, so one subtraction is enough. A carry means the
  // sum passed 2^256 and so m; the borrow of the subtraction then cancels it. Modulo 7, 5 + 4 = 9
  // becomes 2.
  if (AddWords(sum, a, b) || compare(sum, m)) SubtractWords(sum, sum, m);
  std::copy(sum, sum + 8, r);
}

void modsub(uint32_t r[8], const uint32_t a[8], const uint32_t b[8], const uint32_t m[8]) {
  Words difference;
  // With a and b below m, a borrow leaves a - b + 2^256, and adding m carries that 2^256 away:
  // modulo 7, 2 - 5 becomes 4.
  if (SubtractWords(difference, a, b)) AddWords(difference, difference, m);
  std::copy(difference, difference + 8, r);
}

// Binary extended Euclid, for an odd m and an a that shares no factor with it. Throughout, x1 * a
// = u and x2 * a = v modulo m; u and v shrink until u is 0 and v is 1, which leaves the inverse in
// x2. For a = 3 and m = 7, v goes 7, 4, 2, 1 while x2 goes 0, 6, 3, 5, and 3 * 5 = 15 is 1 modulo
// 7. An a of 0 skips the loop and gives 0.
void modinv(uint32_t r[8], const uint32_t a[8], const uint32_t m[8]) {
  Words u, v, x1 = {1}, x2 = {};
  std::copy(a, a + 8, u);
  std::copy(m, m + 8, v);
  while (!IsZero(u)) {
    while (!(u[0] & 1)) {
      ShiftRight(u, 0);
      // x1 is halved along with u, or x1 * a = u would no longer hold.
      Halve(x1, m);
    }
    while (!(v[0] & 1)) {
      ShiftRight(v, 0);
      Halve(x2, m);
    }
    // Both are odd now, so the difference is even and the next round can halve it. Equal values
    // take this branch, which makes u 0 and ends the loop; v therefore never reaches 0.
    if (compare(u, v)) {
      SubtractWords(u, u, v);
      modsub(x1, x1, x2, m);
    } else {
      SubtractWords(v, v, u);
      modsub(x2, x2, x1, m);
    }
  }
  std::copy(x2, x2 + 8, r);
}

void mulmodorder(uint32_t r[8], const uint32_t a[8], const uint32_t b[8]) {
  // Unlike the k of pointmul(), a and b are passed on unreduced, so they have to be below N.
  Store(sm2::mulmodorder(Number(a), Number(b)), r);
}

void pointadd(uint32_t r[16], const uint32_t p1[16], const uint32_t p2[16]) {
  Store(sm2::pointadd(Affine(p1), Affine(p2)), r);
}

void projpointdouble(uint32_t r[24], const uint32_t q[24]) {
  // The tangent at a point with y = 0 is vertical, so its double is the point at infinity. The
  // empty point has z = 0, which Store() writes as (1, 1, 0).
  Store(IsZero(q + 8) ? sm2::ecc_jacobian_point{} : sm2::projpointdouble(Jacobian(q)), r);
}

void projpointadd(uint32_t r[24], const uint32_t q1[24], const uint32_t q2[24]) {
  Store(sm2::projpointadd(Jacobian(q1), Jacobian(q2)), r);
}

void mixpointadd(uint32_t r[24], const uint32_t q[24], const uint32_t a[16]) {
  Store(sm2::mixpointadd(Jacobian(q), Affine(a)), r);
}

void pointmul(uint32_t r[16], const uint32_t pt[16], const uint32_t k[8]) {
  // sm2::pointmul() works on scalars below N, so k is reduced first. That keeps the result for a
  // point of order N, as N times such a point is infinity.
  Store(sm2::ToAffine(sm2::pointmul(Affine(pt), sm2::modorder(Number(k)))), r);
}

void basepointmul(uint32_t r[16], const uint32_t k[8]) {
  // A k of N + 2 gives 2 * G, and a k of N becomes the zero scalar.
  Store(sm2::ToAffine(sm2::basepointmul(sm2::modorder(Number(k)))), r);
}

int pointVerify(const uint32_t pt[16]) { return sm2::pointVerify(Affine(pt)) ? 0 : -1; }

void compress_point(const uint8_t* in, uint8_t* out) { sm2::compress_point(in, out); }

// Success is 0 here, as in pointVerify(), so the result must not be tested like the bool it comes
// from.
int decompress_point(const uint8_t* in, uint8_t* out) { return sm2::decompress_point(in, out) ? 0 : -1; }
