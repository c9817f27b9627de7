#pragma once
// A table of buttons known by control id, whose records are looked up again
// on every request: a button that has gone is made anew by the table's owner.

#include <cstddef>
#include <cstdint>
#include <vector>

class ControlRecord;
class EngineCore;
class BUTTONFRAME;

// The owner of a table, which knows how to build its buttons.
class ButtonFrameCreator {
 public:
  virtual ~ButtonFrameCreator() = default;
  // Builds button `index` and stores its id and record in the table's entry.
  virtual void CreateFrameButton(BUTTONFRAME& frame, size_t index) = 0;
};

struct ButtonFrameEntry {
  uint32_t controlId = 0;
  ControlRecord* record = nullptr;  // cached; refreshed by GetButton
};

class BUTTONFRAME {
 public:
  BUTTONFRAME(EngineCore& world, ButtonFrameCreator& creator, size_t count)
      : world_(world), creator_(creator), entries_(count) {}

  // The button's record, made by the creator when it is missing; null (with
  // a log line) for an index beyond the table, or when the creator made none.
  ControlRecord* GetButton(size_t index);

  size_t GetCount() const { return entries_.size(); }
  ButtonFrameEntry& Entry(size_t index) { return entries_.at(index); }

 private:
  EngineCore& world_;
  ButtonFrameCreator& creator_;
  std::vector<ButtonFrameEntry> entries_;
};
