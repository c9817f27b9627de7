#pragma once
// The keyframe track entity: a list of segments, each a run of frames (a
// picture and a source position) shown for their durations, optionally
// repeated, with the segment's offset applied to where the frame is drawn.
// The screen steps the track to the frame time whenever it draws it.

#include <cstdint>
#include <vector>

#include "engine/core/entity.h"

struct TrackFrame {
  uint32_t picture = 0;
  int32_t sourceX = 0;
  int32_t sourceY = 0;
  uint32_t duration = 0;  // played milliseconds
};

// Segments play in list order; the one after the last is the end of the track.
struct TrackSegment {
  int32_t offsetX = 0;  // added to the sprite's centre while the segment plays
  int32_t offsetY = 0;
  std::vector<TrackFrame> frames;
  uint32_t duration = 0;
};

enum TrackFlags : uint32_t {
  kTrackPlaying = 0x1,
  kTrackRepeatLast = 0x8,
  kTrackReportEnd = 0x20,
  kTrackRewindAtEnd = 0x40,
};

struct TrackState {
  uint32_t flags = 0;
  double speed = 1.0;  // played milliseconds per engine millisecond
  uint32_t startTime = 0;
  int segment = 0;     // index into the segment list
  uint32_t frameIndex = 0;
  uint32_t consumed = 0;  // time taken by the earlier frames of the segment
  uint32_t repeats = 0;   // further plays of the current segment
  // What is shown now: picture 0 shows nothing.
  uint32_t picture = 0;
  int32_t sourceX = 0;
  int32_t sourceY = 0;
  int32_t offsetX = 0;
  int32_t offsetY = 0;
};

class TrackKindData : public EntityKindData {
 public:
  TrackState state;
  std::vector<TrackSegment> segments;
};

// Steps the track to `now`: 1 a frame is current, 0 nothing to show (or no
// speed), 2 paused, 4096 the track ended and rewound with kTrackReportEnd.
int StepFrameTrack(TrackKindData& track, uint32_t now);

namespace TrackEntity {

// Gives the entity its track: the state starts at the first segment, shown
// in a region of the entity's size.
void SetTrack(Entity& entity, std::vector<TrackSegment> segments, uint32_t flags, double speed,
              uint32_t repeats);
TrackKindData* Data(const Entity& entity);

}  // namespace TrackEntity
