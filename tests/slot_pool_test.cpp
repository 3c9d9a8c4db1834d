/*
 * Checks the typed handles, mostly at compile time, and then the pool that gives them out. A pool
 * handle is a single number with the slot in its low bits and a generation above them. Releasing
 * an object frees its slot for a later add under the next generation, so the old handle no longer
 * matches and find gives null for it. The tests follow this cycle through stale and made-up
 * handles, long reuse, a slot that runs out of generations, a full pool and a clear.
 */
#include "platform/slot_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <type_traits>
#include <vector>

#include "platform/kit.h"

namespace {

// One kind is never taken for another, nor for a plain number, while NoHandle fits them all.
static_assert(!std::is_convertible_v<ImageHandle, ModelHandle>);
static_assert(!std::is_convertible_v<SoundHandle, ImageHandle>);
// Only the silent conversion is ruled out; writing ImageHandle{3} still makes a handle from a
// number.
static_assert(!std::is_convertible_v<int32_t, ImageHandle>);
static_assert(!std::is_convertible_v<ModelHandle, int32_t>);
// A call with the wrong number of arguments isn't invocable either, so if one of these signatures
// changes, its line must change with it to go on testing the handle's kind.
static_assert(!std::is_invocable_v<decltype(&Kit::drawModel), Kit&, ImageHandle>);
static_assert(!std::is_invocable_v<decltype(&Kit::playSound), Kit&, ModelHandle, PlayMode>);
static_assert(std::is_convertible_v<NoHandleType, ImageHandle>);
static_assert(std::is_convertible_v<NoHandleType, ModelHandle>);
static_assert(std::is_convertible_v<NoHandleType, SoundHandle>);
static_assert(ImageHandle{}.value == -1 && ImageHandle{NoHandle}.value == -1);
// Negative like NoHandle but distinct from it, so it can't be mistaken for a pool's handle, which
// is never below 0.
static_assert(BackBuffer.value == -2);

TEST(Handle, NoHandleComparesAndPrintsForEveryKind) {
  SoundHandle slots[2] = {NoHandle, NoHandle};
  EXPECT_EQ(slots[1], NoHandle);
  slots[0] = SoundHandle{4};
  EXPECT_NE(slots[0], NoHandle);
  EXPECT_TRUE(NoHandle != slots[0]);
  slots[0] = NoHandle;
  EXPECT_EQ(slots[0], SoundHandle{});
  EXPECT_EQ(::testing::PrintToString(ImageHandle{3}), "image 3");
  EXPECT_EQ(::testing::PrintToString(ModelHandle{NoHandle}), "no model");
  EXPECT_EQ(::testing::PrintToString(NoHandle), "NoHandle");
}

using Pool = SlotPool<ModelHandle, int>;
// Adding this to a handle's value keeps the slot and raises the generation by one.
constexpr int32_t GenerationStep = int32_t{1} << Pool::IndexBits;

// The step is a power of two, so one less than it masks the slot bits: GenerationStep + 1, slot 1
// in generation 1, gives 1.
int32_t slotOf(ModelHandle handle) {
  return handle.value & (GenerationStep - 1);
}

TEST(SlotPool, RefusesEveryHandleThatNamesNoLiveObject) {
  Pool pool;
  const ModelHandle live = pool.add(1);
  const ModelHandle released = pool.add(2);
  ASSERT_TRUE(pool.release(released));
  const ModelHandle reused = pool.add(3);
  ASSERT_EQ(slotOf(reused), slotOf(released)) << "the freed slot is taken again";

  struct Case {
    const char* what;
    ModelHandle handle;
  };
  // Here live is slot 0 and reused is slot 1 in its second generation. That makes slot 2 the first
  // one never taken, and live.value + GenerationStep a handle that slot 0 has not yet given out.
  const Case cases[] = {
      {"no handle", NoHandle},
      {"negative", ModelHandle{-2}},
      {"released, its slot since reused", released},
      {"a later generation of a live slot", ModelHandle{live.value + GenerationStep}},
      {"a slot never taken", ModelHandle{slotOf(reused) + 1}},
      {"the last generation of a live slot",
       ModelHandle{Pool::LastGeneration * GenerationStep + slotOf(live)}},
      {"the largest value", ModelHandle{INT32_MAX}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pool.find(c.handle), nullptr) << c.what;
    EXPECT_FALSE(pool.release(c.handle)) << c.what;
  }
  EXPECT_EQ(pool.liveCount(), 2) << "refused handles release nothing";
  ASSERT_NE(pool.find(live), nullptr);
  EXPECT_EQ(*pool.find(live), 1);
  ASSERT_NE(pool.find(reused), nullptr);
  EXPECT_EQ(*pool.find(reused), 3);
}

TEST(SlotPool, ReleasedSlotsAreReusedUnderANewGeneration) {
  Pool pool;
  std::vector<ModelHandle> given;
  // Both slots are used once a round, so each goes through 100 generations; the count of two slots
  // below holds only while LastGeneration is at least 99.
  for (int round = 0; round < 100; ++round) {
    ModelHandle first = pool.add(round);
    ModelHandle second = pool.add(-round);
    given.push_back(first);
    given.push_back(second);
    EXPECT_EQ(*pool.find(first), round);
    EXPECT_EQ(*pool.find(second), -round);
    pool.release(second);
    pool.release(first);
  }
  EXPECT_EQ(pool.slotCount(), 2) << "two slots served every round";
  EXPECT_EQ(pool.liveCount(), 0);
  std::set<int32_t> values;
  for (ModelHandle handle : given) {
    values.insert(handle.value);
    EXPECT_EQ(pool.find(handle), nullptr);
  }
  // The set drops repeats, so equal sizes mean that all 200 values differ.
  EXPECT_EQ(values.size(), given.size()) << "no handle value was given twice";
}

TEST(SlotPool, ASlotWhoseGenerationRunsOutIsRetiredNotReused) {
  Pool pool;
  std::set<int32_t> values;
  // Runs through generations 0 to LastGeneration, both included, all in slot 0. The check for a
  // value of at least 0 shows that even the last generation stays clear of the sign bit.
  for (int32_t generation = 0; generation <= Pool::LastGeneration; ++generation) {
    ModelHandle handle = pool.add(generation);
    ASSERT_EQ(slotOf(handle), 0);
    ASSERT_GE(handle.value, 0);
    values.insert(handle.value);
    pool.release(handle);
  }
  EXPECT_EQ(values.size(), static_cast<size_t>(Pool::LastGeneration) + 1);
  ModelHandle afterRetirement = pool.add(7);
  EXPECT_EQ(slotOf(afterRetirement), 1) << "the worn-out slot is never handed out again";
  EXPECT_EQ(afterRetirement.value, 1) << "a fresh slot starts at generation 0";
  EXPECT_EQ(pool.slotCount(), 2);
  // If the generation started over at 0, the first of these old handles would name a live object
  // again.
  for (int32_t value : values) EXPECT_EQ(pool.find(ModelHandle{value}), nullptr) << value;
}

TEST(SlotPool, ManyHandlesStayDistinctAndFindTheirOwnObjects) {
  struct Case {
    int objects;
    int slotLimit;
  };
  // The first row fills the pool to the most it can hold. With five objects, numbers 0, 2 and 4 go
  // and three new ones take their slots; with one, the pool empties and fills again.
  const Case cases[] = {{Pool::MostSlots, Pool::MostSlots}, {5, 5}, {1, 1}};
  for (const Case& c : cases) {
    Pool pool(c.slotLimit);
    std::vector<ModelHandle> handles;
    for (int i = 0; i < c.objects; ++i) handles.push_back(pool.add(i));
    EXPECT_EQ(pool.add(-1), NoHandle) << c.objects << ": past the slot limit";
    // Each finding its own object also shows that no two handles are alike.
    for (int i = 0; i < c.objects; ++i) {
      ASSERT_GE(handles[i].value, 0) << i;
      ASSERT_NE(pool.find(handles[i]), nullptr) << i;
      ASSERT_EQ(*pool.find(handles[i]), i);
    }

    // Every other object goes; the new ones fill exactly the freed slots.
    for (int i = 0; i < c.objects; i += 2) pool.release(handles[i]);
    for (int i = 0; i < c.objects; i += 2) ASSERT_NE(pool.add(c.objects + i), NoHandle) << i;
    EXPECT_EQ(pool.slotCount(), c.objects);
    EXPECT_EQ(pool.liveCount(), c.objects);
    for (int i = 0; i < c.objects; ++i) {
      if (i % 2 == 0) {
        ASSERT_EQ(pool.find(handles[i]), nullptr) << i;
      } else {
        ASSERT_EQ(*pool.find(handles[i]), i);
      }
    }
  }
}

TEST(SlotPool, ClearReleasesEveryObjectAndForEachSeesOnlyTheLive) {
  Pool pool;
  ModelHandle kept = pool.add(1);
  ModelHandle gone = pool.add(2);
  pool.add(3);
  pool.release(gone);
  std::vector<int> seen;
  pool.forEach([&](int& object) { seen.push_back(object); });
  // The released middle object is skipped and the others come in slot order.
  EXPECT_EQ(seen, (std::vector<int>{1, 3}));

  pool.clear();
  EXPECT_EQ(pool.liveCount(), 0);
  EXPECT_EQ(pool.find(kept), nullptr);
  ModelHandle next = pool.add(4);
  // Clearing has to move the generations on as a release does, or the new object could get the
  // very handle that kept still holds.
  EXPECT_NE(next, kept);
  EXPECT_EQ(pool.slotCount(), 3) << "cleared slots are reused";
  seen.clear();
  pool.forEach([&](int& object) { seen.push_back(object); });
  EXPECT_EQ(seen, (std::vector<int>{4}));
}

}  // namespace
