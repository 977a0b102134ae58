// These tests start the library in their own process, so each needs a process to itself.

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>

#include "../host/folder_host.h"
#include "commands/frame_handlers.h"
#include "device.h"
#include "keystore/device_records.h"
#include "keystore/device_state.h"
#include "keystore/key_chains.h"
#include "log/log.h"
#include "pipeline/argument_blocks.h"
#include "pipeline/arguments.h"
#include "pipeline/request_queue.h"

namespace library_test {
namespace {

TEST(Pipeline, StartsOnceAndOnlyWithAllCallbacks) {
  const test_support::TempDir folder;
  storage_callbacks callbacks = test_host::FolderStorage(folder.path().value());
  int err = 0;
  EXPECT_STREQ(lib_get_version_string(), "V0.2.4.115-20210331.1200");
  // Before the start even a logout is refused, with -513. A missing callback gives -521 and starts
  // nothing, so the later start with all callbacks still succeeds.
  EXPECT_EQ(lib_so_logout(&err), -1);
  EXPECT_EQ(err, -513);
  EXPECT_EQ(lib_so_init(callbacks, nullptr), -1);
  storage_callbacks incomplete = callbacks;
  incomplete.callback_read_info_from_file_system = nullptr;
  EXPECT_EQ(lib_so_init(incomplete, &err), -1);
  EXPECT_EQ(err, -521);

  // Each entry of this directory is one thread of the process, so the count shows whether a second
  // start creates more threads.
  const auto threads = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"), {});
  };
  ASSERT_EQ(lib_so_init(callbacks, &err), 0);
  const auto running = threads();
  EXPECT_EQ(lib_so_init(callbacks, &err), 0);
  EXPECT_EQ(threads(), running);
  // A call needs somewhere to put its error code; without it, it fails even though the library is
  // running.
  EXPECT_EQ(lib_so_logout(nullptr), -1);
  EXPECT_EQ(lib_so_logout(&err), 0);
}

// The device is not activated, so a call that got as far as the queue would give another code.
TEST(Pipeline, BadArgumentsAreRefusedBeforeAnythingIsQueued) {
  keycentre::KeyCentre centre;
  Device device(centre, "1");
  const Bytes data = Pattern(32);
  const Arg null = 0, address = Address(data), out = Out(64);
  // Each row spoils one call: a kind or position out of range, a missing buffer, a length that is
  // negative, too large or not the one required, or too few pairs.
  const std::pair<const char*, std::vector<Arg>> calls[] = {
      {"destroy", {3, data, out}},
      {"destroy", {2, Bytes(), out}},
      {"resource_status_check", {8, Info({"1", "2"})}},
      {"resource_status_check", {3, Info({"1"})}},
      {"resource_status_check", {6, null}},
      {"get_uplink_msg", {3, null, out}},
      {"get_cert", {1, null, out}},
      {"cal_sign", {data, null, address}},
      {"verify_sign", {data, Pattern(63), Pattern(64)}},
      {"talk_data_encrypt", {data, -1, address, out}},
      {"local_data_stream_sync_encrypt", {1, 2, 1, Bytes(), out}},
      {"local_data_stream_sync_encrypt", {1, 3, 1, -16, address, out}},
      {"local_data_stream_sync_decrypt", {1, 3, 1, 16, null, out}},
      {"local_data_stream_sync_decrypt", {1, 1, 1, Pattern(20), out}},
      {"local_data_encrypt_request", {kLocalCallback, 1, 1, 1, Bytes()}},
      {"org_data_encrypt_request", {kOrgCallback, data, Bytes(65536), kTenant}},
      {"org_data_decrypt_request", {kOrgCallback, data, 4, null, Bytes()}},
      {"third_app_create_key_uplink_msg", {1, null, 0, null, out}},
      {"third_app_apply_key_uplink_msg", {null, out}},
      {"third_app_update_ACL_uplink_msg", {data, 1, null, 0, null, out}},
      {"third_app_convert_application_sign", {Pattern(12), out}},
  };
  for (const auto& [name, arguments] : calls) {
    EXPECT_EQ(device.Call(std::string("lib_so_") + name, arguments).code, -521) << name;
  }
  EXPECT_EQ(device.Call("lib_so_get_uplink_msg", {2, Info({}), out}).code, -550);
  // A well-formed request gets as far as the device's state and gives -511. This is the contrast
  // that shows the -521 above to come from the argument checks.
  EXPECT_EQ(device.Call("lib_so_local_data_encrypt_request", {kLocalCallback, 1, 1, 1, data}).code, -511);
}

TEST(Pipeline, ManyThreadsCallAtOnce) {
  keycentre::KeyCentre centre;
  // The library runs in this process, so that the threads below share one queue and one control
  // thread.
  Device device(centre, "1", Device::kThisProcess);
  device.Connect().FetchSessionKey("chat");
  device.Call("lib_so_log_output_level_set", {3}).value();
  std::vector<std::thread> threads;
  for (uint32_t id = 0; id < 6; ++id) {
    threads.emplace_back([&, id] {
      for (uint32_t round = 0; round < 30; ++round) {
        // Every third round is large enough to move the control thread onto the caller's processor.
        const Bytes plain = Pattern(round % 3 == 0 ? 65536 : 64, id * 100 + round);
        // The setting is shared, so one thread changes the format while the others encrypt.
        // Decryption has to read either format, whichever was in force.
        device.Call("lib_so_encrypt_protocal_version_sellect", {1 + round % 2}).value();
        // The thread's number is also the number of its sequence. This keeps the two parts of one
        // thread's data from being mixed with those of another.
        const Bytes start = device.LocalEncrypt(plain, {id, 2, 1}).value();
        EXPECT_EQ(device.TalkDecrypt(device.TalkEncrypt("chat", plain).value()).value(), plain);
        const Bytes end =
            device.Call("lib_so_local_data_encrypt_request", {kLocalCallback, id, 2, 2, plain}).value();
        // The first part came from a synchronous call and the second through a callback. Joined,
        // they must decrypt as one piece, so both ways share the state of the sequence.
        EXPECT_EQ(device.LocalDecrypt(Join({start, end})).value(), Join({plain, plain}));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
}

// Laid out as a program that links the routines lays them out, from their documentation.
struct HashFrame {
  // The head has to be the first member: the queue carries a pointer to it, and the handler finds
  // the arguments behind it. The values are the command, the synchronous mark, done, the result
  // and the condition variable.
  request_frame head{261, 0, {0}, -1, PTHREAD_COND_INITIALIZER};
  int32_t data_len;
  const void* data;
  uint32_t hash_len;
  void* hash;
};

struct LocalAsyncFrame {
  // The second value marks the frame as asynchronous. That also settles ownership: the library
  // frees it, whereas a synchronous frame stays with its maker.
  request_frame head{280, 1, {0}, -1, PTHREAD_COND_INITIALIZER};
  uint64_t context;
  data_result_callback callback;
  uint32_t segment[3];
  uint32_t input_len;
  uint8_t* input;
  uint32_t output_len;
  uint8_t* output;
};

// The callback is a plain function pointer and can capture nothing, so its result travels through
// this promise, which can be set once.
std::promise<std::pair<int, Bytes>> g_completed;

// The program's frames come from memory of its own, the asynchronous one with its copy and output from
// malloc, which the library frees after the callback. The sanitizers watch that path here.
TEST(Pipeline, FramesMadeOutsideTheLibraryAreServedAndFreed) {
  keycentre::KeyCentre centre;
  Device device(centre, "1", Device::kThisProcess);
  device.Connect();
  const Bytes plain = Pattern(5000);

  uint8_t hash[32] = {};
  HashFrame frame;
  // The frame refers to these buffers without owning them; they have to live until the wait below
  // is over.
  frame.data_len = static_cast<int32_t>(plain.size());
  frame.data = plain.data();
  frame.hash_len = 32;
  frame.hash = hash;
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  ASSERT_EQ(queue_put_msg_to_request_queue(cipherkit::Priority::kSynchronous, &frame.head), 0);
  // The frame and the hash are on this stack, so the test must not go on before the library is
  // done with them.
  cipherkit::plat_wait(&frame.head, &mutex, 10);
  EXPECT_EQ(frame.head.result, 0);
  // The exported call must give the same hash, which shows that the hand-made frame was read with
  // the right layout.
  EXPECT_EQ(Bytes(hash, hash + 32), device.Call("lib_so_cal_hash", {plain, 32, Arg('b', "32")}).value());

  // The memory must come from malloc because the library releases it with free; placement new only
  // sets the initial values.
  auto* const async = new (std::malloc(sizeof(LocalAsyncFrame))) LocalAsyncFrame;
  async->context = 7;
  async->callback = [](uint64_t context, uint32_t, uint32_t, uint32_t, uint32_t size, const uint8_t* output,
                       int result) {
    // The output is copied here since it is gone after the callback. Adding the context to the
    // result checks both at once: 7 means that the context arrived and the result was 0.
    g_completed.set_value({result + static_cast<int>(context), {output, output + size}});
  };
  // Sequence 3, one part in all, and this is part 1.
  std::copy_n(std::initializer_list<uint32_t>{3, 1, 1}.begin(), 3, async->segment);
  async->input_len = static_cast<uint32_t>(plain.size());
  async->input = static_cast<uint8_t*>(std::malloc(plain.size()));
  std::memcpy(async->input, plain.data(), plain.size());
  async->output_len = 0;
  // The extra 256 bytes hold what encryption adds. 5000 bytes are padded to 5008, and a key head
  // of 128, a data head of 32 and 48 bytes of digest and MAC bring this to 5216, within 5256.
  async->output = static_cast<uint8_t*>(std::malloc(plain.size() + 256));
  // From here on the library owns the frame and its buffers, and the test must not touch them.
  ASSERT_EQ(queue_put_msg_to_request_queue(cipherkit::Priority::kAsynchronous, &async->head), 0);
  // Taking the future after queueing loses nothing, since a promise keeps a value that was set
  // earlier.
  auto completed = g_completed.get_future();
  ASSERT_EQ(completed.wait_for(test_support::kPatience), std::future_status::ready);
  const auto [code, cipher] = completed.get();
  EXPECT_EQ(code, 7);
  EXPECT_EQ(device.LocalDecrypt(cipher).value(), plain);

  EXPECT_EQ(cipherkit::basic_cipher_hash(static_cast<request_frame*>(nullptr)), -591);
}

// A program's frame is never taken for one of the library's own events, whatever its number: it is refused,
// once. A synchronous one comes back and stays the program's to free; an asynchronous one is the library's.
TEST(Pipeline, FramesMadeOutsideTheLibraryWithCommandsOfNoHandlerAreRefused) {
  keycentre::KeyCentre centre;
  Device device(centre, "1", Device::kThisProcess);
  device.Connect();
  enum Place { kStack, kHeap };
  const struct {
    Place place;
    uint32_t command;
  } cases[] = {{kStack, 0x9000}, {kHeap, 0x9000}, {kStack, 0x8001}, {kHeap, 0x8005}, {kStack, 9999}};
  // The commands cover numbers without a handler and numbers in the range of the library's own
  // events, such as 0x8001, each with the frame on the stack or on the heap.
  for (const auto& sent : cases) {
    SCOPED_TRACE((sent.place == kStack ? "stack " : "heap ") + std::to_string(sent.command));
    // The result starts at 1, so that the -513 below is clearly the library's doing.
    request_frame on_stack{sent.command, 0, {0}, 1, PTHREAD_COND_INITIALIZER};
    const auto on_heap = std::make_unique<request_frame>();
    on_heap->cmd = sent.command;
    on_heap->result = 1;
    request_frame& frame = sent.place == kStack ? on_stack : *on_heap;
    ASSERT_EQ(queue_put_msg_to_request_queue(cipherkit::Priority::kSynchronous, &frame), 0);
    // Reading done with acquire order makes the result written before it visible here, without
    // taking a mutex.
    ASSERT_TRUE(test_support::WaitUntil([&] { return frame.done.load(std::memory_order_acquire) == 1; }));
    EXPECT_EQ(frame.result, -513);
    EXPECT_EQ(frame.cmd, sent.command);
    // Had the number been taken for an inner event, the state could have changed; the device must
    // still be connected.
    EXPECT_EQ(device.State(), 3);
  }
  EXPECT_EQ(device.Call("lib_so_cal_hash", {Pattern(10), 32, Arg('b', "32")}).code, 0);
  EXPECT_EQ(device.LocalDecrypt(device.LocalEncrypt(Pattern(10)).value()).value(), Pattern(10));

  // From malloc, since the library frees it; the leak checker tells if it does not.
  auto* const async =
      new (std::malloc(sizeof(request_frame))) request_frame{0x9001, 1, {0}, 1, PTHREAD_COND_INITIALIZER};
  // The frame belongs to the library now and may be freed at any moment, so the test looks for the
  // log line instead of reading the frame.
  ASSERT_EQ(queue_put_msg_to_request_queue(cipherkit::Priority::kSynchronous, async), 0);
  // The callback thread logs it, after anything that this thread could log to mark the end.
  EXPECT_TRUE(test_support::WaitUntil(
      [&] { return device.folder.Read("log").find("unknown cmd ! cmd = 0x9001") != std::string::npos; }));
}

std::promise<int> g_refused;

/// A frame that a program built in its own memory, with one buffer missing or wrong, and its handler.
struct BadFrame {
  // The builder can be called repeatedly and gives a frame in its starting condition each time,
  // which the test needs for its two rounds.
  const char* what;
  std::function<request_frame*()> build;
  int (*serve)(request_frame*);
};

template <typename Block>
request_frame* Frame(cipherkit::Command command, Block block) {
  // There is one static frame for each block type, so rows with the same block share it. A new
  // frame may be built only when the previous one has come back.
  static cipherkit::FrameWith<Block> frame;
  // Constructing it anew resets done, the result and the condition variable; a done left over from
  // the last round would end the next wait at once.
  new (&frame) cipherkit::FrameWith<Block>;
  frame.head.cmd = static_cast<uint32_t>(command);
  frame.block = block;
  return &frame.head;
}

// Each must come back with -521, through the queue and handed to its handler directly, and crash nothing
// on the control thread.
TEST(Pipeline, FramesMadeOutsideTheLibraryWithoutTheirBuffersAreRefused) {
  using cipherkit::Command, cipherkit::Priority;
  using namespace cipherkit;  // The blocks and the handlers.
  using Bytes = test_bytes::Bytes;
  keycentre::KeyCentre centre;
  Device device(centre, "1", Device::kThisProcess);
  device.Connect();
  // The builders capture nothing, so what they point to has to be static.
  static const Bytes data = Pattern(64);
  static uint8_t out[512];
  static uint32_t out_len = 0;
  // Four complete pairs of a length and a pointer, for the row where the pairs are right and the
  // receivers are missing.
  static const info_record pairs{1, data.data(), 1, data.data(), 1, data.data(), 1, data.data()};
  // The lengths stay valid and nonzero while a pointer is null. The handlers therefore have to
  // check the pointers themselves and cannot conclude anything from the length.
  const BadFrame frames[] = {
      {"hash without a buffer",
       [] {
         return Frame(Command::kHash, HashBlock{64, data.data(), 32, nullptr});
       },
       basic_cipher_hash},
      {"hash of nothing",
       [] {
         return Frame(Command::kHash, HashBlock{64, nullptr, 32, out});
       },
       basic_cipher_hash},
      {"sign without a length word",
       [] {
         return Frame(Command::kSign, MessageBlock{64, data.data(), nullptr, out});
       },
       basic_cipher_sign},
      {"MAC check with its MAC nowhere",
       [] {
         return Frame(Command::kVerifyMac, SegmentCheckBlock{1, 1, 1, 64, data.data(), 16, nullptr});
       },
       verify_mac_of_sensitive_data},
      {"activation without its pairs",
       [] {
         return Frame(
             Command::kActivationRequest,
             InfoOutputBlock{1, {1, data.data(), 0, nullptr, 0, nullptr, 0, nullptr}, &out_len, out});
       },
       get_uplink_msg_activate_requst},
      {"conversation without a session",
       [] {
         return Frame(Command::kTalkEncrypt, TalkBlock{8, nullptr, 64, data.data(), &out_len, out});
       },
       talk_data_encrypt},
      {"local data without an output",
       [] {
         return Frame(Command::kLocalEncrypt, SegmentBlock{1, {1}, 1, 64, data.data(), &out_len, nullptr});
       },
       local_data_sync_encrypt},
      {"local data of nothing",
       [] {
         return Frame(Command::kLocalDecrypt, SegmentBlock{1, {1}, 1, 64, nullptr, &out_len, out});
       },
       local_data_sync_decrypt},
      {"stream without an output word",
       [] {
         return Frame(Command::kLocalStreamEncrypt, SegmentBlock{1, {1}, 1, 64, data.data(), nullptr, out});
       },
       local_data_stream_sync_encrypt},
      {"split conversation without a head buffer",
       [] {
         return Frame(Command::kTalkSplitEncrypt,
                      TalkSplitEncryptBlock{1, 1, 1, 8, data.data(), 64, data.data(), &out_len, nullptr,
                                            &out_len, out});
       },
       talk_data_segment_encrypt_V2},
      {"organisation data without a TID",
       [] {
         return Frame(Command::kOrgEncrypt,
                      OrgBlock{8, data.data(), 8, nullptr, 64, data.data(), &out_len, out});
       },
       org_data_sync_encrypt},
      {"ACL with its receivers nowhere",
       [] {
         return Frame(Command::kCreateKeyRequest, CreateKeyBlock{1, pairs, 3, nullptr, &out_len, out});
       },
       get_uplink_msg_third_app_create_key},
      {"head with its related information nowhere",
       [] {
         return Frame(Command::kHeadGenerate, HeadGenerateBlock{1, 16, nullptr, &out_len, out});
       },
       third_app_cipher_head_generate},
      {"head check without the type word",
       [] {
         return Frame(Command::kHeadCheck, HeadCheckBlock{64, data.data(), nullptr});
       },
       third_app_cipher_head_check},
      {"match check without the ACL",
       [] {
         return Frame(Command::kHeadMatch, TwoInputsBlock{64, data.data(), 64, nullptr});
       },
       third_app_cipher_head_and_related_info_match_check},
      {"application data without an output",
       [] {
         return Frame(Command::kAppEncrypt,
                      AppDataBlock{64, data.data(), 1, 1, 1, 64, data.data(), nullptr, out});
       },
       third_app_data_encrypt},
  };
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  for (const BadFrame& bad : frames) {
    SCOPED_TRACE(bad.what);
    request_frame* frame = bad.build();
    // In this round the command number selects the handler, as for any request.
    ASSERT_EQ(queue_put_msg_to_request_queue(Priority::kSynchronous, frame), 0);
    plat_wait(frame, &mutex, 10);
    EXPECT_EQ(frame->result, -521);
    // The handler sends the frame on; the callback thread marks it done as it would any other.
    frame = bad.build();
    // The returned 0 means that the handler passed the frame on, not that it accepted the
    // arguments; the refusal is in the frame's result.
    ASSERT_EQ(bad.serve(frame), 0);
    plat_wait(frame, &mutex, 10);
    EXPECT_EQ(frame->result, -521);
  }

  // An asynchronous frame without a callback is only freed, and the frame behind it is answered through its
  // own callback.
  for (const data_result_callback callback :
       {data_result_callback{},
        data_result_callback{[](uint64_t, uint32_t, uint32_t, uint32_t, uint32_t, const uint8_t*,
                                int result) { g_refused.set_value(result); }}}) {
    // The frame without a callback is queued first. Both have the same priority, so once the
    // second one is answered the first has been dealt with too.
    auto* const async = new (std::malloc(sizeof(LocalAsyncFrame))) LocalAsyncFrame;
    async->callback = callback;
    std::copy_n(std::initializer_list<uint32_t>{3, 1, 1}.begin(), 3, async->segment);
    async->input_len = 64;
    async->input = static_cast<uint8_t*>(std::malloc(64));
    std::memcpy(async->input, data.data(), 64);
    async->output_len = 0;
    // The frame with a callback lacks its output buffer, which is what it is refused for. The
    // other one has all its buffers, so a missing callback is its one defect.
    async->output = callback ? nullptr : static_cast<uint8_t*>(std::malloc(64 + 256));
    ASSERT_EQ(queue_put_msg_to_request_queue(Priority::kAsynchronous, &async->head), 0);
  }
  auto refused = g_refused.get_future();
  ASSERT_EQ(refused.wait_for(test_support::kPatience), std::future_status::ready);
  // The promise throws if it is set twice, so the refusal has to reach the callback once.
  EXPECT_EQ(refused.get(), -521);
}

using cipherkit::plat_signal;
using cipherkit::plat_wait;
using cipherkit::queue_get_msg_from_request_queue;
using cipherkit::queue_get_msg_from_result_queue;
using cipherkit::release_frame;

// The library is not started, so nothing else takes from the queue.
TEST(Pipeline, UrgentRequestsOvertakeAndEqualOnesKeepTheirOrder) {
  using cipherkit::Priority;
  // Asynchronous, synchronous, asynchronous, urgent, synchronous: the frames at 3, then 1 and 4,
  // then 0 and 2 are expected.
  const Priority priorities[] = {Priority::kAsynchronous, Priority::kSynchronous, Priority::kAsynchronous,
                                 Priority::kUrgent, Priority::kSynchronous};
  request_frame frames[5] = {};
  request_frame* taken = nullptr;
  // An empty queue answers 1 at once and does not wait.
  EXPECT_EQ(queue_get_msg_from_request_queue(&taken), 1);
  // A priority out of range gives -592 and a missing frame -591. Neither may leave anything in the
  // queue, or the order below would be disturbed.
  EXPECT_EQ(queue_put_msg_to_request_queue(Priority{5}, &frames[0]), -592);
  EXPECT_EQ(queue_put_msg_to_request_queue(Priority::kUrgent, nullptr), -591);
  for (int i = 0; i < 5; ++i) ASSERT_EQ(queue_put_msg_to_request_queue(priorities[i], &frames[i]), 0);
  // The inner event is queued last, yet it comes out second: behind the urgent frame that was
  // there before it, and ahead of the synchronous ones.
  ASSERT_EQ(send_inner_frame(cipherkit::InnerEvent::kActivated), 0);

  ASSERT_EQ(queue_get_msg_from_request_queue(&taken), 0);
  EXPECT_EQ(taken, &frames[3]);
  // Without the control thread, the inner event is the program's to apply, ahead of the priority of its own.
  ASSERT_EQ(queue_get_msg_from_request_queue(&taken), 0);
  // An inner event is an asynchronous frame with a number from 0x8000 upwards, here 0x8002.
  EXPECT_EQ(std::tuple(taken->cmd, taken->is_async, taken->done.load(), taken->result),
            std::tuple(0x8002u, 1u, 0u, 0));
  // The library allocated this frame, so it is given back. The five others are on the stack and
  // must not be released.
  release_frame(taken);
  for (int i : {1, 4, 0, 2}) {
    ASSERT_EQ(queue_get_msg_from_request_queue(&taken), 0);
    EXPECT_EQ(taken, &frames[i]);
  }
  EXPECT_EQ(queue_get_msg_from_request_queue(&taken), 1);
  // Taking requests by hand produces no results, so the other queue is still empty.
  EXPECT_EQ(queue_get_msg_from_result_queue(&taken), 1);
}

// A program that links the routines waits on a frame of its own, woken by a signal or by `done` alone.
TEST(Pipeline, AWaitEndsOnASignalAndOnDoneAlone) {
  for (const bool signal : {true, false}) {
    // A new frame and mutex for each round, as done from the first round would end the second wait
    // before it began.
    request_frame frame{257, 0, {0}, -1, PTHREAD_COND_INITIALIZER};
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
    // The future is declared last and so destroyed first, and its destructor waits for the thread.
    // The frame and the mutex thus outlive the wait that uses them.
    auto waiting = std::async(std::launch::async, [&] { plat_wait(&frame, &mutex, 10); });
    frame.result = 0;
    if (signal) {
      plat_signal(&frame, &mutex);
    } else {
      // No signal is sent here, so the waiting thread has to look at done by itself from time to
      // time, or before it sleeps.
      frame.done.store(1, std::memory_order_release);
    }
    EXPECT_EQ(waiting.wait_for(test_support::kPatience), std::future_status::ready) << signal;
  }
}

// A program that links the request pipeline finds every routine and queue by name.
TEST(Pipeline, ItsRoutinesAndQueuesAreExported) {
  for (const char* name : {"queue_request_init",
                           "queue_result_init",
                           "queue_put_msg_to_request_queue",
                           "queue_put_msg_to_result_queue",
                           "queue_get_msg_from_request_queue",
                           "queue_get_msg_from_result_queue",
                           "release_frame",
                           "send_result_frame",
                           "send_inner_frame",
                           "plat_wait",
                           "plat_signal",
                           "g_request_queue",
                           "g_mutex_request_queue",
                           "g_mutex_request",
                           "g_cond_request",
                           "g_result_queue",
                           "g_mutex_result_queue",
                           "g_mutex_result",
                           "g_cond_result",
                           "g_mutex_API"}) {
    // The lookup uses the plain names, so it also fails if a routine or queue loses its C linkage
    // or is hidden from other modules.
    EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
  }
}

// Through the C routines of the key table, with a key of a local type (a single 36-byte element).
TEST(KeyTable, CRoutinesStoreQueryAndRefuse) {
  using cipherkit::key_index_record;
  using cipherkit::level_3_key_record;
  const test_support::TempDir folder;
  const storage_callbacks callbacks = test_host::FolderStorage(folder.path().value());
  // The key table needs the storage callbacks but no running library, so it is set up directly.
  cipherkit::key_init(callbacks);
  // The record size given to these routines is the 36-byte element and four bytes more, not the
  // size of the element alone.
  constexpr uint32_t kLocal = 1, kRecordSize = 40;
  const Bytes index_bytes = Pattern(20);
  const key_index_record key{20, index_bytes.data()}, no_bytes{20, nullptr};
  Bytes element = Pattern(36);
  // The element starts with a number in its first two bytes; it is set to 5 here and to 7 later,
  // to tell the two versions apart.
  element[0] = 0, element[1] = 5;
  ASSERT_EQ(cipherkit::key_manage_level_3_add(kLocal, &key, kRecordSize, element.data()), 0);

  const void* record = nullptr;
  ASSERT_EQ(cipherkit::key_level_3_query(kLocal, &key, &record), 0);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(std::memcmp(record, element.data(), element.size()), 0);
  level_3_key_record* entry = nullptr;
  ASSERT_EQ(cipherkit::search_key_in_chain(kLocal, &key, &entry), 0);
  EXPECT_EQ(entry->data(), record);  // The pointer is the chain's own record.

  element[1] = 7;
  EXPECT_EQ(cipherkit::key_level_3_update(kLocal, &key, element.data()), 0);
  const void* updated = nullptr;
  ASSERT_EQ(cipherkit::key_level_3_query(kLocal, &key, &updated), 0);
  // An update overwrites the record where it lies. A pointer from an earlier query therefore stays
  // good, but shows the new contents.
  EXPECT_EQ(updated, record);
  EXPECT_EQ(std::memcmp(updated, element.data(), element.size()), 0);

  struct Refused {
    const char* what;
    uint32_t type;
    const key_index_record* key;
  };
  for (const Refused& refused : {Refused{"no index", kLocal, nullptr}, Refused{"no bytes", kLocal, &no_bytes},
                                 Refused{"type 5", 5, &key}}) {
    // Starting from a pointer that is not null shows that a failed query clears it and does not
    // leave an old value to be used by mistake.
    const void* found = &key;
    EXPECT_EQ(cipherkit::key_level_3_query(refused.type, refused.key, &found), -1) << refused.what;
    EXPECT_EQ(found, nullptr) << refused.what;
    EXPECT_EQ(cipherkit::key_level_3_update(refused.type, refused.key, element.data()), -1) << refused.what;
    EXPECT_NE(cipherkit::search_key_in_chain(refused.type, refused.key, &entry), 0) << refused.what;
    EXPECT_EQ(entry, nullptr) << refused.what;
  }
  // The size comes beside the record, and must be the type's.
  EXPECT_EQ(cipherkit::key_manage_level_3_add(kLocal, &key, 156, element.data()), -1);
  // One byte short of 40 is refused as well: the size has to match exactly.
  EXPECT_EQ(cipherkit::write_key_to_file(kLocal, &key, 39, record), -1);
  EXPECT_EQ(cipherkit::write_key_to_file(kLocal, &key, kRecordSize, record), 0);
}

class Logging : public testing::Test {
 protected:
  /// Registers the callback and waits for the line that holds `last`.
  static std::vector<std::string> LinesUpTo(const std::string& last) {
    // The callback can capture nothing and runs on a thread of the library, hence the static
    // objects and the lock. The list is never deleted, so that a late line does not meet a
    // destroyed object when the process ends.
    static std::mutex mutex;
    static auto& lines = *new std::vector<std::string>;
    int err = 0;
    lib_so_log_output_regist(
        [](int level, const char* text, int length) {
          const std::lock_guard lock(mutex);
          // The level is put in front of the text as a digit, so one comparison covers both. The
          // text is taken by its length, without relying on a terminator.
          lines.push_back(std::to_string(level) + std::string(text, static_cast<size_t>(length)));
        },
        &err);
    std::vector<std::string> seen;
    EXPECT_TRUE(test_support::WaitUntil([&] {
      const std::lock_guard lock(mutex);
      // The copy is made under the lock and searched from there. The list is not cleared, so a
      // second call in the same test also returns the earlier lines.
      seen = lines;
      return testing::Value(seen, testing::Contains(testing::HasSubstr(last)));
    }));
    return seen;
  }

  int err = 0;
};

TEST_F(Logging, TheNewestLinesWaitForTheCallback) {
  lib_so_log_output_level_set(4, &err);
  for (int version = 10; version <= 1012; ++version) {
    // Each version in this range is invalid and logs one line with its number, which makes the
    // lines countable.
    lib_so_encrypt_protocal_version_sellect(version, &err);
  }
  const auto lines = LinesUpTo("1012");
  // There is no callback yet, so the lines wait in limited space. Of 1003 lines, for 10 to 1012,
  // the oldest two are dropped and 1001 are left, beginning with 12.
  EXPECT_EQ(lines.size(), 1001u);
  EXPECT_EQ(lines.front(), "4[KVR_CS] input sellect error ! sellect = 12 \r\n");
}

TEST_F(Logging, LinesAreFilteredCutAndDumped) {
  log_trace("released", 1);
  // The line logged before this call is thrown away: the first one to reach the callback is the
  // long one.
  lib_so_log_output_space_release();
  log_trace(std::string(2000, 'x').c_str(), 1);
  // A line is cut at 1023 characters: the 9 of the prefix and 1014 of the text. The 1 in front is
  // the level added by the callback.
  EXPECT_EQ(LinesUpTo("xxx").front(), "1[KVR_CS] " + std::string(1014, 'x'));

  EXPECT_EQ(lib_so_log_output_level_set(5, &err), -1);
  EXPECT_EQ(err, -504);
  // The level is a lower bound: at 3 a line of level 1 is dropped, while the dump, logged at level
  // 4, passes.
  lib_so_log_output_level_set(3, &err);
  log_trace("filtered", 1);
  // A dump has 16 bytes to a line, so with 18 bytes the last two get a line of their own, which
  // the test can then compare in full.
  printdataBuf(Join({Bytes(16), {0xAB, 1}}).data(), 18);
  const auto lines = LinesUpTo("0xab");
  EXPECT_THAT(lines, testing::Not(testing::Contains(testing::HasSubstr("filtered"))));
  EXPECT_THAT(lines, testing::IsSupersetOf({"4[KVR_CS] data len = 18 \r\n", "4[KVR_CS] 0xab, 0x01, \r\n"}));
}

}  // namespace
}  // namespace library_test
