#include "pipeline/request_queue.h"

#include <time.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <new>
#include <utility>

#include "cipherkit/result_codes.h"
#include "log/log.h"

// Constant initialisation: the lists and locks work before any code of the library has run.
queue_node g_request_queue[5] = {
    {&g_request_queue[0], &g_request_queue[0], nullptr}, {&g_request_queue[1], &g_request_queue[1], nullptr},
    {&g_request_queue[2], &g_request_queue[2], nullptr}, {&g_request_queue[3], &g_request_queue[3], nullptr},
    {&g_request_queue[4], &g_request_queue[4], nullptr},
};
pthread_mutex_t g_mutex_request_queue = PTHREAD_MUTEX_INITIALIZER;
pthread_mutex_t g_mutex_request = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t g_cond_request = PTHREAD_COND_INITIALIZER;

queue_node g_result_queue = {&g_result_queue, &g_result_queue, nullptr};
pthread_mutex_t g_mutex_result_queue = PTHREAD_MUTEX_INITIALIZER;
pthread_mutex_t g_mutex_result = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t g_cond_result = PTHREAD_COND_INITIALIZER;

pthread_mutex_t g_mutex_API = PTHREAD_MUTEX_INITIALIZER;

namespace {

queue_node g_inner_events = {&g_inner_events, &g_inner_events, nullptr};

/// How long a fork waits for the control thread to end the command in hand, so that the child can start the
/// library; a child forked within a command cannot.
constexpr std::chrono::milliseconds kForkWaitsForACommand{1000};

/// Lists that are served as one priority: the frame that was put first, in either, goes first.
struct Rank {
  queue_node* first;
  queue_node* second = nullptr;
};

/// The request lists in the order in which the control thread serves them. The inner events are queued at
/// priority 1, on a list of their own so that no frame of a program's is taken for one.
const Rank kServedRequestRanks[] = {{&g_request_queue[0]},
                                    {&g_inner_events, &g_request_queue[1]},
                                    {&g_request_queue[2]},
                                    {&g_request_queue[3]},
                                    {&g_request_queue[4]}};

/// What a program that links the routines takes from while the control thread runs: an inner event that it
/// took then would never move the device's state.
const Rank kExportedRequestRanks[] = {{&g_request_queue[0]},
                                      {&g_request_queue[1]},
                                      {&g_request_queue[2]},
                                      {&g_request_queue[3]},
                                      {&g_request_queue[4]}};

const Rank kResultRanks[] = {{&g_result_queue}};

}  // namespace

// Programs that link the routines allocate inner event frames of this size.
static_assert(sizeof(request_frame) == 64);

namespace cipherkit {
namespace {

class Locked {
 public:
  explicit Locked(pthread_mutex_t& mutex) : mutex_(mutex) { pthread_mutex_lock(&mutex_); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  ~Locked() { pthread_mutex_unlock(&mutex_); }

 private:
  pthread_mutex_t& mutex_;
};

/// Some of a queue's ranks, in the order in which they are taken from.
struct Ranks {
  const Rank* first;
  size_t count;
};

template <size_t kCount>
constexpr Ranks RanksOf(const Rank (&ranks)[kCount]) {
  return {ranks, kCount};
}

/// Every node that the queues link: the number of its put orders the lists of one rank.
struct OrderedNode {
  queue_node links;
  uint64_t order;
};

uint64_t OrderOf(const queue_node* node) { return reinterpret_cast<const OrderedNode*>(node)->order; }

bool IsEmpty(const queue_node& list) { return list.next == &list; }

/// The list of the rank whose first node was put first, or null when all of them are empty.
queue_node* OldestOf(const Rank& rank) {
  queue_node* oldest = nullptr;
  for (queue_node* list : {rank.first, rank.second}) {
    if (!list || IsEmpty(*list)) continue;
    if (!oldest || OrderOf(list->next) < OrderOf(oldest->next)) oldest = list;
  }
  return oldest;
}

timespec WallClockIn(std::chrono::milliseconds span) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const auto nanoseconds = std::chrono::nanoseconds(now.tv_nsec) + span;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(nanoseconds);
  return {now.tv_sec + static_cast<time_t>(seconds.count()),
          static_cast<long>((nanoseconds - seconds).count())};
}

void Unlink(queue_node* node) {
  node->next->prev = node->prev;
  node->prev->next = node->next;
}

void LinkLast(queue_node& list, queue_node* node) {
  node->next = &list;
  node->prev = list.prev;
  list.prev->next = node;
  list.prev = node;
}

/// Who takes a frame: the library's own consumer, or a program through the exported get.
enum class Taker { kLibrary, kProgram };

/// The lists of one queue, and how its consumer sleeps. No two of these mutexes are ever held together,
/// except across a fork: the consumer re-checks `queued` under the wake mutex instead of the lists.
struct Queue {
  /// Those that the library's own consumer takes from, and the fewer that the exported get reaches while that
  /// consumer runs.
  Ranks served;
  Ranks exported;
  pthread_mutex_t& list_mutex;
  pthread_mutex_t& wake_mutex;
  pthread_cond_t& not_empty;
  std::atomic<size_t> queued{0};
  /// How many of the library's own consumers run. Guarded by `list_mutex`, so that no get takes from a list
  /// once a consumer has claimed it.
  int consumers = 0;
  /// Whether a consumer is between its claim or a frame that it took and its next look at empty lists: only
  /// then does it change what the frames act on. Guarded by `list_mutex`.
  bool consumer_busy = false;
  /// How many forks wait for the consumer to leave its command, or are under way after that wait: meanwhile
  /// the consumer takes no frame; each tells the other on the condition. Guarded by `list_mutex`.
  int fork_waits = 0;
  pthread_cond_t consumer_idle = PTHREAD_COND_INITIALIZER;
  uint64_t puts = 0;  // Guarded by `list_mutex`.

  int Put(queue_node& list, request_frame* frame) {
    auto* node = new (std::nothrow) OrderedNode{{&list, nullptr, frame}, 0};
    if (!node) {
      LogError(" malloc fail ! \r\n");
      return kErrNoMemory;
    }
    {
      const Locked lock(list_mutex);
      node->order = puts++;
      LinkLast(list, &node->links);
      queued.fetch_add(1, std::memory_order_release);
    }
    // Taking the wake mutex orders the count before the consumer's check; signalling after it is released
    // spares the woken consumer from blocking on it at once. The condition is exported, so a host's thread
    // may sleep on it too, and a signal could wake that one alone, which may take nothing and cannot take
    // an inner event.
    { const Locked lock(wake_mutex); }
    pthread_cond_broadcast(&not_empty);
    return kOk;
  }

  /// 0 with the frame and the list that it came from, or 1 when all lists within reach are empty.
  int Get(Taker taker, request_frame** frame, const queue_node** from = nullptr) {
    queue_node* node = nullptr;
    {
      const Locked lock(list_mutex);
      // A fork that waits for the command in hand goes before the next, so that the child finds none half
      // done.
      while (taker == Taker::kLibrary && fork_waits) {
        consumer_busy = false;
        pthread_cond_broadcast(&consumer_idle);
        pthread_cond_wait(&consumer_idle, &list_mutex);
      }
      const Ranks& ranks = taker == Taker::kLibrary || consumers == 0 ? served : exported;
      for (size_t i = 0; i < ranks.count && !node; ++i) {
        queue_node* const list = OldestOf(ranks.first[i]);
        if (!list) continue;
        node = list->next;
        Unlink(node);
        queued.fetch_sub(1, std::memory_order_relaxed);
        if (from) *from = list;
      }
      if (taker == Taker::kLibrary) consumer_busy = node != nullptr;
    }
    if (!node) return 1;
    *frame = static_cast<request_frame*>(node->payload);
    delete reinterpret_cast<OrderedNode*>(node);
    return kOk;
  }

  request_frame* Take(const queue_node** from = nullptr) {
    for (request_frame* frame;;) {
      if (Get(Taker::kLibrary, &frame, from) == kOk) return frame;
      const Locked lock(wake_mutex);
      while (queued.load(std::memory_order_acquire) == 0) pthread_cond_wait(&not_empty, &wake_mutex);
    }
  }

  void CountConsumer(int change) {
    {
      const Locked lock(list_mutex);
      consumers += change;
      // A consumer starts by acting on what it loads.
      consumer_busy = change > 0;
    }
    // What the consumer leaves comes within the reach of a program's thread that slept through its put.
    if (change < 0) {
      { const Locked lock(wake_mutex); }
      pthread_cond_broadcast(&not_empty);
    }
  }

  /// Waits up to `limit` for the consumer to leave its command, holding no lock meanwhile, and keeps it from
  /// the next until ReleaseAfterFork(true); false when no consumer runs.
  bool WaitBeforeFork(std::chrono::milliseconds limit) {
    const Locked lock(list_mutex);
    if (consumers == 0) return false;
    const timespec deadline = WallClockIn(limit);
    ++fork_waits;
    while (consumer_busy && pthread_cond_timedwait(&consumer_idle, &list_mutex, &deadline) != ETIMEDOUT) {
    }
    return true;
  }

  /// Once the list mutex is held, it takes no other.
  void HoldForFork() {
    pthread_mutex_lock(&list_mutex);
    pthread_mutex_lock(&wake_mutex);
  }

  void ReleaseAfterFork(bool waited) {
    if (waited) --fork_waits;
    pthread_cond_broadcast(&consumer_idle);
    pthread_mutex_unlock(&wake_mutex);
    pthread_mutex_unlock(&list_mutex);
  }

  /// Unlinks every node of these lists and hands it to `end`. Only in the child, with the lists held.
  template <typename End>
  void EndInherited(std::initializer_list<queue_node*> lists, End end) {
    for (queue_node* list : lists) {
      while (!IsEmpty(*list)) {
        queue_node* const node = list->next;
        Unlink(node);
        queued.fetch_sub(1, std::memory_order_relaxed);
        end(node);
      }
    }
  }
};

Queue requests{RanksOf(kServedRequestRanks), RanksOf(kExportedRequestRanks), g_mutex_request_queue,
               g_mutex_request, g_cond_request};
Queue results{RanksOf(kResultRanks), RanksOf(kResultRanks), g_mutex_result_queue, g_mutex_result,
              g_cond_result};

int RefuseNull(const char* function) {
  LogError("%s() : p_msg is NULL ! \r\n", function);
  return kErrQueueNull;
}

}  // namespace

TakenRequest TakeRequest() {
  const queue_node* from = nullptr;
  request_frame* const frame = requests.Take(&from);
  return {frame, from == &g_inner_events};
}

int PutInnerEvent(request_frame* frame) { return requests.Put(g_inner_events, frame); }

ControlThreadServes::ControlThreadServes() { requests.CountConsumer(1); }

ControlThreadServes::~ControlThreadServes() { requests.CountConsumer(-1); }

request_frame* TakeResult() { return results.Take(); }

namespace {

/// Whether this thread's fork waited for the control thread, which it then holds back until it is done.
thread_local bool t_fork_waited = false;

}  // namespace

void WaitForTheCommandBeforeFork() { t_fork_waited = requests.WaitBeforeFork(kForkWaitsForACommand); }

void HoldQueuesForFork() {
  requests.HoldForFork();
  results.HoldForFork();
}

void ReleaseQueuesInParent() {
  results.ReleaseAfterFork(false);
  requests.ReleaseAfterFork(std::exchange(t_fork_waited, false));
}

bool ReleaseQueuesInChild() {
  const bool amid_work = requests.consumers > 0 && requests.consumer_busy;
  requests.consumers = 0;
  requests.consumer_busy = false;
  requests.fork_waits = 0;
  t_fork_waited = false;
  results.consumers = 0;
  results.consumer_busy = false;
  // The frames that were queued or done at the fork are the parent's, and end only there. The child lets them
  // be, except that a synchronous one is done, in case the forking thread queued it itself and waits: it is
  // never touched again, since it may lie on the stack of a thread that the child does not have, which the
  // child's next thread may be given.
  const auto let_be = [](queue_node* node, int32_t result) {
    auto* const frame = static_cast<request_frame*>(node->payload);
    delete reinterpret_cast<OrderedNode*>(node);
    if (frame->is_async == 1) return;
    frame->result = result;
    frame->done.store(1, std::memory_order_release);
  };
  requests.EndInherited({&g_request_queue[0], &g_request_queue[1], &g_request_queue[2], &g_request_queue[3],
                         &g_request_queue[4]},
                        [&let_be](queue_node* node) { let_be(node, kErrCommandNotProcessed); });
  results.EndInherited({&g_result_queue}, [&let_be](queue_node* node) {
    let_be(node, static_cast<request_frame*>(node->payload)->result);
  });
  // Their waiters did not come along.
  pthread_cond_init(&g_cond_request, nullptr);
  pthread_cond_init(&g_cond_result, nullptr);
  pthread_cond_init(&requests.consumer_idle, nullptr);
  results.ReleaseAfterFork(false);
  requests.ReleaseAfterFork(false);
  return amid_work;
}

int queue_request_init() { return kOk; }

int queue_result_init() { return kOk; }

int queue_put_msg_to_request_queue(Priority priority, request_frame* frame) {
  if (!frame) return RefuseNull(__func__);
  if (priority > Priority::kLowest) {
    LogError("%s() : queue prio error ! input prio = %d \r\n", __func__, static_cast<int>(priority));
    return kErrQueuePriority;
  }
  return requests.Put(g_request_queue[static_cast<size_t>(priority)], frame);
}

int queue_put_msg_to_result_queue(request_frame* frame) {
  if (!frame) return RefuseNull(__func__);
  return results.Put(g_result_queue, frame);
}

int queue_get_msg_from_request_queue(request_frame** frame) {
  return frame ? requests.Get(Taker::kProgram, frame) : 1;
}

int queue_get_msg_from_result_queue(request_frame** frame) {
  return frame ? results.Get(Taker::kProgram, frame) : 1;
}

namespace {

thread_local request_frame* t_held_frame = nullptr;
thread_local bool t_held_sent = false;

}  // namespace

HeldResult::HeldResult(request_frame* frame) {
  t_held_frame = frame;
  t_held_sent = false;
}

HeldResult::~HeldResult() {
  request_frame* const frame = t_held_sent ? t_held_frame : nullptr;
  t_held_frame = nullptr;
  t_held_sent = false;
  if (frame) send_result_frame(frame);
}

bool HeldResult::sent() const { return t_held_sent; }

int send_result_frame(request_frame* frame) {
  if (frame && frame == t_held_frame) {
    t_held_sent = true;
    return kOk;
  }
  const int code = queue_put_msg_to_result_queue(frame);
  // Without a node the frame would never come back, and its caller would wait for ever: complete it here.
  if (code == kErrNoMemory) callback_analyze(frame);
  return code;
}

void release_frame(void* block) { std::free(block); }

}  // namespace cipherkit
