// The codes that reach the host in an error word, a completion callback or a status report.
// The primitives and the version-1 protocol routines have small codes of their own, which never do.
#pragma once

namespace cipherkit {

enum ResultCode : int {
  kOk = 0,
  /// A record could not be written back to the host's storage.
  kErrStorageWrite = -1,

  // The key centre's slot.
  kErrSlotKeyGeneration = -321,
  kErrSlotPublicKeyExport = -322,
  kErrSlotKeyAgreement = -323,
  kErrSlotReEnvelope = -324,
  kErrSlotKeyExport = -325,
  kErrSlotSessionClose = -326,
  kErrSlotClearKeyImport = -327,
  kErrSlotHandleDestroy = -328,
  kErrSlotKeyImport = -329,  ///< Of a key in KEK form.
  kErrSlotSession = -330,    ///< Also: a user's escrow envelope does not decrypt.
  kErrDownKeyBuild = -349,
  kErrDestroyCodeBuild = -350,

  // Access control lists.
  kErrAclDamaged = -377,
  kErrNotAclCreator = -378,
  kErrBadIdList = -379,
  kErrBadAppId = -380,

  // Protocol operations.
  kErrBadKeyIndex = -396,
  kErrWrongDestroyCode = -397,
  kErrDestroyForOtherDevice = -398,
  kErrDownKeyOpen = -399,
  kErrKeyPair = -400,  ///< Not generated, or a private key does not match its certificate.
  kErrCertKind = -406,
  kErrCertSecondId = -407,
  kErrCertFirstId = -408,
  kErrCertLength = -409,
  kErrCertType = -410,
  kErrWrongHeadTag = -418,
  kErrBadPadding = -419,
  kErrDataIvMismatch = -420,
  kErrKeyExchange = -429,
  kErrSm2Decrypt = -430,
  kErrSm2Encrypt = -431,
  kErrSm2Sign = -432,
  kErrDigest = -433,
  kErrMacComputation = -434,
  kErrCounterDecrypt = -435,  ///< Also: the last block did not decrypt.
  kErrCounterEncrypt = -436,
  kErrCbcDecrypt = -437,
  kErrSm4Encrypt = -438,
  kErrKeyProtection = -439,
  kErrChannelKeyProtection = -440,
  kErrWrongField = -443,  ///< A tag, mode, flag, identity, version, key use or certificate type.
  kErrNoRandom = -444,
  kErrDigestMismatch = -445,
  kErrCrcMismatch = -446,  ///< Also: a key's check block does not verify.
  kErrBadSignature = -447,
  kErrMacMismatch = -448,
  kErrBadLength = -449,

  // Device state and settings.
  kErrUnknownVersion = -502,
  kErrVersionNotSelectable = -503,
  kErrLogLevel = -504,
  kErrDeviceNumberDiffers = -509,
  kErrDeviceDestroyed = -510,
  kErrNotActivated = -511,  ///< Also: the stored device record belongs to another user.
  kErrNoChannel = -512,     ///< Also: no ULPK for the current user.
  kErrCommandNotProcessed = -513,
  kErrDestroyBeforeActivation = -514,
  kErrV1DestroyRefused = -515,

  // Arguments.
  kErrNoMemory = -520,
  kErrInvalidArgument = -521,
  kErrLengthNotAllowed = -522,

  // Device commands.
  kErrIdNotDigits = -530,
  kErrIdTooLong = -531,
  kErrIdTooLarge = -532,
  kErrAclCrc = -533,
  kErrAclTooShort = -534,  ///< Also: its HK index was not found.
  kErrNotInIdList = -535,
  kErrHashRefused = -540,
  kErrDeviceSign = -541,
  kErrVerifyFailed = -542,
  kErrUnknownProtectedForm = -543,
  kErrUnknownCertificate = -544,

  // Key lookup and the key centre's answers.
  kErrUnknownUplinkKind = -550,
  kErrChannelKeyVersion = -551,
  kErrUnknownDownlinkType = -552,
  kErrV1ActivationRefused = -553,
  kErrChannelRefused = -554,  ///< A version-1 answer, or the ULPK could not be opened.
  kErrUnknownKeyKind = -555,
  kErrSessionKeyCall = -556,
  kErrOrgKeyCall = -557,
  kErrUnexpectedAnswerType = -558,
  /// An answer for no request that is waiting for one: stale, withheld, replayed or for another.
  kErrUnrequestedAnswer = -559,
  kErrEmergencyKey = -560,
  kErrKeyNotFound = -561,
  kErrKeyDisabled = -562,

  // Ciphertexts and segment sessions.
  kErrCipherVersion = -570,
  kErrCipherStep = -571,
  kErrV1Padding = -572,
  kErrKeyVersionDiffers = -573,
  kErrCipherTooShort = -574,
  kErrNotSymmetricHead = -575,
  kErrV1HeadInconsistent = -576,  ///< Also: an application's ciphertext has no data head.
  kErrWrongKeyKind = -577,
  kErrCipherTailTooShort = -578,
  kErrCipherNotWholeBlocks = -579,
  kErrSegmentNotFound = -581,
  kErrSegmentTotal = -582,
  kErrSegmentIndex = -583,
  kErrStreamFlag = -584,
  kErrOtherUsersData = -585,

  // Cipher heads and signatures of other applications.
  kErrHeadCrc = -586,
  kErrUnknownHead = -587,
  kErrHeadAclMismatch = -589,
  kErrAppSignTooShort = -590,
  kErrAppSignTag = -591,
  kErrWrongUserCertKind = -592,
  kErrNotAddressee = -593,
  kErrAppSignDamaged = -594,  ///< Its CRC or its lengths.

  // The queues, whose numbers have a second meaning above. No lib_so_ call gives these.
  kErrQueueNull = -591,
  kErrQueuePriority = -592,
};

}  // namespace cipherkit
