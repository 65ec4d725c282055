/*
 * Exercises the event queue that PostEBMessage fills and GetEBMessage empties, one event per call:
 * 1 means an event, 0 quit, -1 nothing pending. Ordinary codes wait in a fixed ring in the order
 * posted. Regions, updates and ticks are kept beside it, as a list of merged rectangles and as
 * flags, and come out in that order once the ring is empty. While ticks are held they are counted
 * instead and delivered first. The queue is global, so the tests that post call InitEBMessageQueue
 * first.
 */
#include "emulator/state/EventQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "emulator/state/VarMemory.h"
#include "tests/support/ConsoleCapture.h"

// Found by lookup from std::equal, so it lives beside RectU16.
static bool operator==(const RectU16& a, const RectU16& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

namespace {

struct Post {
  int code;
  int p1;
  int p2;
};

// One event as taken, with its rectangles copied so that they outlive the freed region list.
struct Got {
  int result;
  int code;
  int p1;
  int p2;
  std::vector<RectU16> rects;  // event 24 only
};

// Packs a point the way region and press events carry it: x in the low 16 bits, y in the high 16,
// so XY(5, 6) is 0x00060005. The shift is done unsigned because y may be as large as 0xFFFF.
int XY(int x, int y) { return int(uint32_t(x) | uint32_t(y) << 16); }
Post Region(int x0, int y0, int x1, int y1) { return Post{EB_REGION, XY(x0, y0), XY(x1, y1)}; }

// Copies the list and checks on the way that each back link names the node before it, null at the
// head. The nodes remain the caller's to free.
std::vector<RectU16> Rects(RegionRect* list) {
  std::vector<RectU16> v;
  RegionRect* prev = nullptr;
  for (RegionRect* r = list; r; prev = r, r = r->next) {
    EXPECT_EQ(r->prev, prev);
    v.push_back(r->rc);
  }
  return v;
}

// Takes events until nothing is pending (or EB_QUIT).
std::vector<Got> Drain() {
  std::vector<Got> got;
  for (;;) {
    EBMessage m{};
    int r = GetEBMessage(&m);
    if (r == -1) break;
    Got g{r, m.code, m.param1, m.param2, {}};
    if (m.code == EB_REGION) {
      // The taker of a region event owns its list, and the copy has to be made before the nodes
      // are freed.
      g.rects = Rects(m.regions);
      FreeRegionList(m.regions);
    }
    got.push_back(g);
    // Quit is recorded before the loop ends, whereas -1 above brings no event to record.
    if (r == 0) break;
  }
  return got;
}

constexpr int kHold = -1;  // not a post: the reader starts holding ticks

struct QueueCase {
  const char* name;
  std::vector<Post> posts;
  std::vector<Got> expected;
};

TEST(EventQueue, PendingFlagsMergesAndOrder) {
  // Rectangles that share an edge or corner count as touching and become their common bounds. In
  // the one-pass case (12, 0, 20, 30) misses (0, 0, 10, 10), since 12 > 10, then meets (5, 25, 15,
  // 35) and grows to (5, 0, 20, 35). It now overlaps the first rectangle, but that one has been
  // passed, so two remain.
  const std::vector<QueueCase> cases = {
      {"overlapping regions merge",
       {Region(0, 0, 10, 10), Region(5, 5, 20, 20)},
       {{1, EB_REGION, 0, 10, {{0, 0, 20, 20}}}}},
      {"a disjoint region stays apart",
       {Region(0, 0, 10, 10), Region(5, 5, 20, 20), Region(30, 30, 40, 40)},
       {{1, EB_REGION, 0, 10, {{0, 0, 20, 20}, {30, 30, 40, 40}}}}},
      {"touching edges merge",
       {Region(0, 0, 10, 10), Region(10, 0, 20, 10)},
       {{1, EB_REGION, 0, 10, {{0, 0, 20, 10}}}}},
      {"corner contact merges",
       {Region(0, 0, 10, 10), Region(10, 10, 20, 20)},
       {{1, EB_REGION, 0, 10, {{0, 0, 20, 20}}}}},
      {"one pass: a rectangle already passed is not merged again",
       {Region(0, 0, 10, 10), Region(5, 25, 15, 35), Region(12, 0, 20, 30)},
       {{1, EB_REGION, 0, 10, {{0, 0, 10, 10}, {5, 0, 20, 35}}}}},
      {"a merge that swallows every rectangle leaves one",
       {Region(0, 0, 5, 5), Region(50, 50, 60, 60), Region(0, 0, 100, 100)},
       {{1, EB_REGION, 0, 10, {{0, 0, 100, 100}}}}},
      {"coordinates use all 16 bits",
       {Region(0xFFF0, 0xFFF0, 0xFFFF, 0xFFFF)},
       {{1, EB_REGION, 0, 10, {{0xFFF0, 0xFFF0, 0xFFFF, 0xFFFF}}}}},
      {"update before tick, each once; tick always has param2 10",
       {{EB_TICK, 0, 100}, {EB_TICK, 0, 10}, {EB_TICK, 0, 100}, {EB_UPDATA, 7, 99}},
       {{1, EB_UPDATA, 0, 0, {}}, {1, EB_TICK, 0, 10, {}}}},
      {"queued events come out before pending ones",
       {Region(1, 2, 3, 4), {EB_PRESS, 1, XY(5, 6)}},
       {{1, EB_PRESS, 1, XY(5, 6), {}}, {1, EB_REGION, 0, 10, {{1, 2, 3, 4}}}}},
      {"full order: queued, region, update, tick",
       {{EB_TICK, 0, 10}, {EB_UPDATA, 0, 0}, Region(0, 0, 1, 1), {EB_SHOW_PAGE, 0, 2},
        {EB_RELEASE, 0, XY(3, 4)}},
       {{1, EB_SHOW_PAGE, 0, 2, {}},
        {1, EB_RELEASE, 0, XY(3, 4), {}},
        {1, EB_REGION, 0, 10, {{0, 0, 1, 1}}},
        {1, EB_UPDATA, 0, 0, {}},
        {1, EB_TICK, 0, 10, {}}}},
      {"other codes pass with their parameters",
       {{0x8002, -1, -2}, {420, 3, 4}, {EB_VAR_CHANGED, 0, 0x1234}},
       {{1, 0x8002, -1, -2, {}}, {1, 420, 3, 4, {}}, {1, EB_VAR_CHANGED, 0, 0x1234, {}}}},
      {"quit gives 0", {{EB_QUIT, 0, 0}}, {{0, EB_QUIT, 0, 0, {}}}},
      {"held ticks are counted and come first; any other post ends the hold",
       {{kHold, 0, 0}, {EB_TICK, 0, 10}, {EB_TICK, 0, 100}, {EB_TICK, 0, 10}, {EB_PRESS, 1, XY(5, 6)},
        {EB_TICK, 0, 10}, {EB_TICK, 0, 10}},
       {{1, EB_TICK, 3, 10, {}}, {1, EB_PRESS, 1, XY(5, 6), {}}, {1, EB_TICK, 0, 10, {}}}},
      {"a region ends the hold too",
       {{kHold, 0, 0}, {EB_TICK, 0, 10}, Region(1, 2, 3, 4), {EB_TICK, 0, 10}},
       {{1, EB_TICK, 1, 10, {}}, {1, EB_REGION, 0, 10, {{1, 2, 3, 4}}}, {1, EB_TICK, 0, 10, {}}}},
  };
  for (const QueueCase& c : cases) {
    SCOPED_TRACE(c.name);
    InitEBMessageQueue();
    for (const Post& p : c.posts) {
      // The hold begins at its place among the posts. Three held ticks come out as one event with
      // 3 in param1; the press ends the hold, and the two ticks after it fold into the plain flag,
      // whose param1 is 0.
      if (p.code == kHold)
        HoldEBTicks(true);
      else
        PostEBMessage(nullptr, p.code, p.p1, p.p2);
    }
    std::vector<Got> got = Drain();
    // The loop below indexes both vectors, so a difference in length has to stop the test here.
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(got[i].result, c.expected[i].result);
      EXPECT_EQ(got[i].code, c.expected[i].code);
      EXPECT_EQ(got[i].p1, c.expected[i].p1);
      EXPECT_EQ(got[i].p2, c.expected[i].p2);
      EXPECT_EQ(got[i].rects, c.expected[i].rects);
    }
    // Drain stops at a quit without reading on, so for that case this is the first check that
    // nothing is left behind it.
    EBMessage m{};
    EXPECT_EQ(GetEBMessage(&m), -1);
  }
}

TEST(EventQueue, TargetTravelsWithTheEvent) {
  InitEBMessageQueue();
  int record = 0;
  PostEBMessage(&record, EB_SECOND, 0, 0);
  EBMessage m{};
  ASSERT_EQ(GetEBMessage(&m), 1);
  EXPECT_EQ(m.target, &record);
  EXPECT_EQ(m.regions, nullptr);
}

TEST(EventQueue, FullRingRefusesTheNewEvent) {
  InitEBMessageQueue();
  ConsoleCapture console;
  for (int i = 0; i < kEBQueueNodes; ++i) PostEBMessage(nullptr, EB_PRESS, i, 0);  // one too many
  std::string out = console.Text();
  EXPECT_NE(out.find("queue full"), std::string::npos);
  PostEBMessage(nullptr, EB_TICK, 0, 10);  // pending flags still work on a full ring

  EBMessage m{};
  // One node of the ring stays unused, so kEBQueueNodes posts leave kEBQueueNodes - 1 events.
  // Finding 0, 1, 2 and so on shows that the newest was refused and no older one overwritten.
  for (int i = 0; i < kEBQueueNodes - 1; ++i) {
    ASSERT_EQ(GetEBMessage(&m), 1);
    ASSERT_EQ(m.param1, i);
  }
  ASSERT_EQ(GetEBMessage(&m), 1);
  EXPECT_EQ(m.code, EB_TICK);
  EXPECT_EQ(GetEBMessage(&m), -1);

  // The ring wraps: after draining, it holds 1023 again.
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < kEBQueueNodes - 1; ++i) PostEBMessage(nullptr, EB_MOVE, 1, i);
    for (int i = 0; i < kEBQueueNodes - 1; ++i) {
      ASSERT_EQ(GetEBMessage(&m), 1);
      ASSERT_EQ(m.param2, i);
    }
    EXPECT_EQ(GetEBMessage(&m), -1);
  }
}

TEST(EventQueue, RingBufCreateLinksACircle) {
  // RingBufCreate knows only the node size, so the link must be the first member; the rest of the
  // node starts as zeros.
  struct Node {
    Node* next;
    char payload[5];
  };
  Node* first = static_cast<Node*>(RingBufCreate(sizeof(Node), 7));
  ASSERT_NE(first, nullptr);
  Node* n = first;
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(n->payload[0], 0);
    n = n->next;
  }
  EXPECT_EQ(n, first);
  free(first);
  EXPECT_EQ(RingBufCreate(sizeof(Node), 0), nullptr);
}

// Several threads post (events, regions, ticks, updates, variable writes) while one thread reads,
// as the window, link and runtime threads do. Run under ThreadSanitizer in the tsan build.
TEST(EventQueue, ManyPostersOneReader) {
  InitEBMessageQueue();
  ZeroVarMemory();
  // 4 * 250 is 1000 ordinary posts, below the 1023 the ring holds even if the reader never gets to
  // run. With more, a refused post would leave the reading loop waiting for an event that never
  // comes.
  constexpr int kThreads = 4;
  constexpr int kPerThread = 250;  // all fit in the ring, so nothing is refused
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([t] {
      for (int i = 0; i < kPerThread; ++i) {
        PostEBMessage(nullptr, EB_PRESS + (i % 3), t, i);
        // Each thread has its own band, 3 high and 50 apart, so rectangles of different threads
        // never touch. Within a band some do: i = 58 gives x = 406 % 400 = 6, which overlaps the 7
        // to 10 of i = 1.
        int x = (i * 7) % 400, y = t * 50;
        PostEBMessage(nullptr, EB_REGION, XY(x, y), XY(x + 3, y + 3));
        if (i % 10 == 0) PostEBMessage(nullptr, EB_TICK, 0, 100);
        if (i % 25 == 0) PostEBMessage(nullptr, EB_UPDATA, 0, 0);
        // Each thread has word t to itself, so its last value is known however the threads
        // interleave. The bit writes all go to address 100, where the threads do compete.
        WriteVarInt16(uint16_t(t), i);
        WriteVarBit(uint16_t(100), t, i & 1);
      }
    });
  }

  // next[t] is the param2 expected next from thread t. Order is checked only within a thread,
  // because posts of different threads may interleave in any way.
  std::vector<int> next(kThreads, 0);
  std::vector<RectU16> delivered;
  int ordinary = 0;
  bool inOrder = true;
  // Only ordinary events are counted: regions, ticks and updates merge, so the number that arrives
  // depends on timing.
  while (ordinary < kThreads * kPerThread) {
    EBMessage m{};
    int r = GetEBMessage(&m);
    if (r == -1) {
      std::this_thread::yield();
      continue;
    }
    ASSERT_EQ(r, 1);
    if (m.code == EB_REGION) {
      for (RegionRect* rr = m.regions; rr; rr = rr->next) delivered.push_back(rr->rc);
      FreeRegionList(m.regions);
    } else if (m.code != EB_TICK && m.code != EB_UPDATA) {
      ASSERT_TRUE(m.param1 >= 0 && m.param1 < kThreads);
      if (m.param2 != next[m.param1]) inOrder = false;
      next[m.param1] = m.param2 + 1;
      ++ordinary;
      (void)ReadVarUInt16(uint16_t(m.param1));
      (void)ReadVarBit(100, m.param1);
    }
  }
  for (auto& p : posters) p.join();
  EXPECT_TRUE(inOrder);
  // The loop ends with the last ordinary event, when regions may still be pending. After the joins
  // nothing more can be posted, so one drain gets the rest.
  for (const Got& g : Drain()) delivered.insert(delivered.end(), g.rects.begin(), g.rects.end());

  // Every posted rectangle lies inside a delivered one.
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kPerThread; ++i) {
      int x = (i * 7) % 400, y = t * 50;
      bool covered = false;
      for (const RectU16& d : delivered)
        covered |= d.left <= x && d.top <= y && d.right >= x + 3 && d.bottom >= y + 3;
      ASSERT_TRUE(covered) << t << " " << i;
    }
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(ReadVarUInt16(uint16_t(t)), kPerThread - 1);
}

}  // namespace
