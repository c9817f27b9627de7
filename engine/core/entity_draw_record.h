#pragma once
// The kind-specific part of an entity: the draw record that the screen draws
// from, and the kind data behind it. Each kind derives its data from
// EntityKindData; the data is freed with the record by its own destructor.

#include <cstdint>
#include <memory>

#include "engine/core/pixel_buffer.h"

class Entity;
class EntityFrames;
class EntityCanvas;

class EntityKindData {
 public:
  virtual ~EntityKindData() = default;
  // The frame operations of a picture with frames; null for other kinds.
  virtual EntityFrames* Frames() { return nullptr; }
  // The pixels of a canvas; null for other kinds.
  virtual EntityCanvas* Canvas() { return nullptr; }
};

enum EntityDrawKind : uint32_t {
  kDrawKindParticles = 0x04,  // also record lists
  kDrawKindCopy = 0x08,
  kDrawKindPicture = 0x20,
  kDrawKindLines = 0x24,
  kDrawKindCanvas = 0x70,
};

struct EntityDrawRecord {
  int typeCode = 0;
  uint32_t pictureId = 0;
  uint32_t kindCode = 0;
  int width = 0;
  int height = 0;
  std::unique_ptr<EntityKindData> kindData;
  uint32_t extra = 0;  // a picture's back colour; 2 for particles and record lists
};

// Frame operations of a picture entity, as the frame timed action uses them.
// The setters return the new frame's duration (0 without a duration table).
class EntityFrames {
 public:
  virtual int GetFrame() const = 0;
  virtual int GetFrameCount() const = 0;
  virtual int SetFrame(Entity& entity, int n) = 0;
  virtual int NextFrame(Entity& entity) = 0;
  // 0 when the frame does not change.
  virtual int SelectFrameByTime(Entity& entity, uint32_t t) = 0;
  // Whether time moves the picture through its frames at all (false without
  // durations): a loop over such a picture counts a loop at every step.
  virtual bool AdvancesByTime() const { return true; }

 protected:
  ~EntityFrames() = default;
};

class EntityCanvas {
 public:
  virtual void Clear() = 0;
  virtual PixelBuffer& Pixels() = 0;

 protected:
  ~EntityCanvas() = default;
};
