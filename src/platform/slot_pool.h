#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The objects of one kind that a kit has handed out handles for. A handle's value holds the slot's
// index in its low IndexBits bits and the slot's generation above them, so it is never negative.
// Releasing an object moves its slot on to the next generation and frees it for a later add: slots
// are reused, yet every handle given out before stays dead. A slot whose generation has run out is
// retired rather than reused, so no handle value is ever given out twice.
//
// HandleType is a KitHandle<Kind> from kit.h: an int32_t value, -1 by default. Releasing never
// allocates, and find and forEach never change the storage.
template <class HandleType, class Object>
class SlotPool {
 public:
  static constexpr int IndexBits = 20;
  static constexpr int32_t MostSlots = int32_t{1} << IndexBits;
  static constexpr int32_t LastGeneration = (int32_t{1} << (31 - IndexBits)) - 1;

  // slotLimit caps the storage below MostSlots where a kind needs fewer.
  explicit SlotPool(int32_t slotLimit = MostSlots) : slotLimit_(std::min(slotLimit, MostSlots)) {}

  // The new object's handle, or a handle of value -1 when every slot is live or retired.
  HandleType add(Object object) {
    int32_t index = firstFree_;
    if (index >= 0) {
      firstFree_ = slots_[index].nextFree;
    } else {
      if (slotCount() >= slotLimit_) return HandleType{};
      index = slotCount();
      slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.object.emplace(std::move(object));
    ++liveCount_;
    return HandleType{slot.generation << IndexBits | index};
  }

  Object* find(HandleType handle) { return const_cast<Object*>(std::as_const(*this).find(handle)); }

  const Object* find(HandleType handle) const {
    if (handle.value < 0) return nullptr;
    const int32_t index = handle.value & IndexMask;
    if (index >= slotCount()) return nullptr;
    const Slot& slot = slots_[index];
    if (!slot.object || slot.generation != handle.value >> IndexBits) return nullptr;
    return &*slot.object;
  }

  // Destroys the object; false when the handle names no live object.
  bool release(HandleType handle) {
    if (find(handle) == nullptr) return false;
    const int32_t index = handle.value & IndexMask;
    Slot& slot = slots_[index];
    slot.object.reset();
    --liveCount_;
    if (slot.generation == LastGeneration) return true;
    ++slot.generation;
    slot.nextFree = firstFree_;
    firstFree_ = index;
    return true;
  }

  // Releases every object; their handles stay dead like any released handle.
  void clear() {
    for (int32_t index = 0; index < slotCount(); ++index)
      if (slots_[index].object) release(HandleType{slots_[index].generation << IndexBits | index});
  }

  int32_t liveCount() const { return liveCount_; }
  // Every slot ever taken, live, free or retired: what the storage holds.
  int32_t slotCount() const { return static_cast<int32_t>(slots_.size()); }

  // Calls visit(object) for every live object, in slot order.
  template <class Visit>
  void forEach(Visit&& visit) {
    for (Slot& slot : slots_)
      if (slot.object) visit(*slot.object);
  }

 private:
  static constexpr int32_t IndexMask = MostSlots - 1;

  struct Slot {
    std::optional<Object> object;  // empty while the slot is free or retired
    int32_t generation = 0;
    int32_t nextFree = -1;  // while free, the slot freed before it
  };

  std::vector<Slot> slots_;
  int32_t firstFree_ = -1;  // the slot freed last, taken first
  int32_t liveCount_ = 0;
  int32_t slotLimit_;
};
