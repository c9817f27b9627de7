/*
 * Plays a track of segments and frames against the engine clock. SetTrack installs fresh state,
 * and each StepFrameTrack call turns the time since startTime into played time, uses up finished
 * segments, then finds the current frame and stores its picture and offsets in the state. The
 * state carries over between calls, so a late call can pass several segments at once.
 */
#include "engine/core/track_entity.h"

#include <cmath>
#include <memory>

namespace {

// Truncated towards zero and kept inside 32 bits, so a huge speed or a tiny
// one cannot make the conversion undefined.
uint32_t TruncU32(double v) {
  // Written as a negation so that NaN also gives 0.
  if (!(v > 0)) return 0;
  if (v >= 4294967295.0) return UINT32_MAX;
  return static_cast<uint32_t>(v);
}

int ShowNothing(TrackState& s) {
  s.picture = 0;
  return 0;
}

}  // namespace

int StepFrameTrack(TrackKindData& track, uint32_t now) {
  TrackState& s = track.state;
  // A startTime of 0 means not started, so the first step sets the origin.
  if (s.startTime == 0) s.startTime = now;
  if (!(s.flags & kTrackPlaying)) {
    s.startTime = now - s.consumed;  // the position stays where it is
    return 2;
  }
  if (!(s.speed > 0)) return 0;
  // The unsigned difference stays right when the clock wraps; 500 engine milliseconds at speed 2
  // give 1000 played ones.
  uint32_t elapsed = TruncU32((now - s.startTime) * s.speed);
  auto segments = static_cast<int>(track.segments.size());
  if (s.segment < 0 || s.segment >= segments) return ShowNothing(s);

  if (elapsed >= track.segments[s.segment].duration) {
    do {
      const uint32_t duration = track.segments[s.segment].duration;
      // The origin moves on by the segment's engine time, so a duration of 1000 at speed 2 adds
      // 500.
      s.startTime += TruncU32(duration / s.speed);
      elapsed -= duration;
      s.frameIndex = 0;
      s.consumed = 0;
      // Repeats are used up before the track advances: a value of 2 plays the segment three times.
      if (s.repeats > 0) {
        --s.repeats;
      } else if (s.segment + 1 < segments) {
        ++s.segment;
      } else if (s.flags & kTrackRepeatLast) {
        // An empty last segment played again would never use up the time.
        if (duration == 0) break;
      } else {
        s.picture = 0;
        s.flags &= ~kTrackPlaying;
        if (!(s.flags & kTrackRewindAtEnd)) return 0;
        s.frameIndex = 0;
        s.consumed = 0;
        s.startTime = 0;
        return (s.flags & kTrackReportEnd) ? 4096 : 1;
      }
    } while (elapsed > track.segments[s.segment].duration);
  }

  const TrackSegment& segment = track.segments[s.segment];
  // Scanning resumes at the stored frame. With durations 100 and 50 and elapsed 120, the first
  // frame is consumed and the second chosen, since 100 + 50 > 120.
  for (; s.frameIndex < segment.frames.size(); ++s.frameIndex) {
    const TrackFrame& frame = segment.frames[s.frameIndex];
    if (s.consumed + frame.duration > elapsed) {
      s.picture = frame.picture;
      s.sourceX = frame.sourceX;
      s.sourceY = frame.sourceY;
      s.offsetX = segment.offsetX;
      s.offsetY = segment.offsetY;
      return 1;
    }
    s.consumed += frame.duration;
  }
  // Reached when the frames end before the segment's time does; the remainder shows nothing.
  return ShowNothing(s);
}

namespace TrackEntity {

TrackKindData* Data(const Entity& entity) {
  if (entity.GetType() != kEntityTrack) return nullptr;
  return dynamic_cast<TrackKindData*>(entity.GetKindData());
}

void SetTrack(Entity& entity, std::vector<TrackSegment> segments, uint32_t flags, double speed,
              uint32_t repeats) {
  auto data = std::make_unique<TrackKindData>();
  data->segments = std::move(segments);
  data->state.flags = flags;
  data->state.speed = speed;
  data->state.repeats = repeats;
  EntityDrawRecord& record = entity.EnsureDrawRecord();
  record.typeCode = kEntityTrack;
  record.pictureId = 0;
  record.kindCode = 0;
  record.width = entity.GetWidth();
  record.height = entity.GetHeight();
  record.kindData = std::move(data);
  record.extra = 0;
}

}  // namespace TrackEntity
