/*
 * Plays a small two-segment track through StepFrameTrack at chosen clock values and compares the
 * result and the picture after each step. Position, start time and flags live in track.state
 * between calls, so each step builds on the one before it. The table covers speed, repeats and the
 * ways a track can end; single tests then look at the clock after a rewind or a pause, at the
 * copied offsets, and at tracks with nothing to show. The last test replaces the track of an
 * entity and expects its draw record to stay.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/track_entity.h"

namespace {

// Segment A: pictures 11 and 12 for 100 ms each, offset (1, 2); segment B:
// picture 21 for 50 ms, offset (3, 4).
std::vector<TrackSegment> TwoSegments() {
  // A frame is picture, source x, source y and milliseconds. The number after the frames is the
  // segment's whole length, the sum of its frames: 100 + 100 = 200.
  TrackSegment a{1, 2, {{11, 0, 0, 100}, {12, 0, 40, 100}}, 200};
  TrackSegment b{3, 4, {{21, 5, 6, 50}}, 50};
  return {a, b};
}

// Expected results: 1 while the track goes on, 0 when it has ended or has nothing to play, 2 while
// it is not playing, and 4096 when a rewind at the end is to be reported.
struct Step {
  uint32_t now;
  int result;
  uint32_t picture;
};

struct TrackCase {
  // Also becomes part of the test's name, where GoogleTest accepts only letters, digits and
  // underscores.
  const char* name;
  uint32_t flags;
  // Scales the elapsed time. At 2.0, clock 1075 is 150 ms into the track and shows picture 12, and
  // 1100 is already segment B. At 0.0 nothing is shown and the result is 0.
  double speed;
  // Extra passes over a segment. With 1, segment A lasts 400 ms: 1250 is 50 ms into its second
  // pass (picture 11), 1360 is 160 ms into it (picture 12), and 1410 is in segment B.
  uint32_t repeats;
  std::vector<Step> steps;
};

class StepFrameTrackTest : public ::testing::TestWithParam<TrackCase> {};

TEST_P(StepFrameTrackTest, Plays) {
  const TrackCase& c = GetParam();
  TrackKindData track;
  track.segments = TwoSegments();
  track.state.flags = c.flags;
  track.state.speed = c.speed;
  track.state.repeats = c.repeats;
  for (const Step& s : c.steps) {
    SCOPED_TRACE(s.now);
    EXPECT_EQ(StepFrameTrack(track, s.now), s.result);
    EXPECT_EQ(track.state.picture, s.picture);
  }
}

// Times count from the first step at 1000. In ToTheEnd, 1200 is exactly 200 ms and already belongs
// to segment B; 1260 lies past the full 250 ms, so the picture is cleared, and the step after it
// finds the track stopped. In RepeatLast the final step is 2210 ms in: less 200 for segment A that
// is 40 passes of 50 ms plus 10, still picture 21.
INSTANTIATE_TEST_SUITE_P(
    Cases, StepFrameTrackTest,
    ::testing::Values(
        // The first step starts the clock; frames by time; the next segment; the end stops.
        TrackCase{"ToTheEnd", kTrackPlaying, 1.0, 0,
                  {{1000, 1, 11}, {1099, 1, 11}, {1150, 1, 12}, {1200, 1, 21}, {1260, 0, 0}, {1300, 2, 0}}},
        TrackCase{"RewindReportsEnd", kTrackPlaying | kTrackRewindAtEnd | kTrackReportEnd, 1.0, 0,
                  {{1000, 1, 11}, {1260, 4096, 0}}},
        TrackCase{"RewindWithoutReport", kTrackPlaying | kTrackRewindAtEnd, 1.0, 0, {{1000, 1, 11}, {1260, 1, 0}}},
        // The last segment again and again, also after a long gap.
        TrackCase{"RepeatLast", kTrackPlaying | kTrackRepeatLast, 1.0, 0,
                  {{1000, 1, 11}, {1260, 1, 21}, {1000 + 200 + 50 * 40 + 10, 1, 21}}},
        TrackCase{"SegmentRepeats", kTrackPlaying, 1.0, 1, {{1000, 1, 11}, {1250, 1, 11}, {1360, 1, 12}, {1410, 1, 21}}},
        TrackCase{"DoubleSpeed", kTrackPlaying, 2.0, 0, {{1000, 1, 11}, {1075, 1, 12}, {1100, 1, 21}}},
        TrackCase{"NoSpeed", kTrackPlaying, 0.0, 0, {{1000, 0, 0}, {5000, 0, 0}}},
        TrackCase{"Paused", 0, 1.0, 0, {{1000, 2, 0}, {9000, 2, 0}}}),
    [](const ::testing::TestParamInfo<TrackCase>& c) { return c.param.name; });

TEST(StepFrameTrack, RewindZeroesTheClock) {
  TrackKindData track;
  track.segments = TwoSegments();
  track.state.flags = kTrackPlaying | kTrackRewindAtEnd;
  ASSERT_EQ(StepFrameTrack(track, 1000), 1);
  ASSERT_EQ(StepFrameTrack(track, 1260), 1);
  // Start time 0 means that the clock has not started, so the next playing step takes its own time
  // as the new start.
  EXPECT_EQ(track.state.startTime, 0u);
  EXPECT_EQ(track.state.frameIndex, 0u);
  EXPECT_FALSE(track.state.flags & kTrackPlaying);
  track.state.flags |= kTrackPlaying;  // played again: the clock starts anew
  EXPECT_EQ(StepFrameTrack(track, 5000), 1);
  EXPECT_EQ(track.state.startTime, 5000u);
  // The rewind resets the clock and the frame but not the segment: played again, the track shows
  // segment B, not picture 11.
  EXPECT_EQ(track.state.picture, 21u);
}

TEST(StepFrameTrack, PauseKeepsThePosition) {
  TrackKindData track;
  track.segments = TwoSegments();
  track.state.flags = kTrackPlaying;
  ASSERT_EQ(StepFrameTrack(track, 1000), 1);
  ASSERT_EQ(StepFrameTrack(track, 1120), 1);  // frame 12, 100 ms consumed
  track.state.flags = 0;
  EXPECT_EQ(StepFrameTrack(track, 3000), 2);
  // While paused, the start time follows the clock at the distance of the finished frames: 3000 -
  // 100 = 2900. The 20 ms already spent in picture 12 are not counted, so at 3050 the track stands
  // at 150 ms.
  EXPECT_EQ(track.state.startTime, 2900u);
  track.state.flags = kTrackPlaying;
  EXPECT_EQ(StepFrameTrack(track, 3050), 1);  // 150 ms into the segment
  EXPECT_EQ(track.state.picture, 12u);
}

TEST(StepFrameTrack, CopiesTheFrameAndTheSegmentOffsets) {
  TrackKindData track;
  track.segments = TwoSegments();
  track.state.flags = kTrackPlaying;
  StepFrameTrack(track, 1000);
  // 210 ms in, so 10 ms into segment B. The source position comes from the frame, the offset from
  // the segment.
  StepFrameTrack(track, 1210);
  const TrackState& s = track.state;
  EXPECT_EQ(s.segment, 1);
  EXPECT_EQ(s.sourceX, 5);
  EXPECT_EQ(s.sourceY, 6);
  EXPECT_EQ(s.offsetX, 3);
  EXPECT_EQ(s.offsetY, 4);
}

// An empty last segment played again would never use up the elapsed time.
TEST(StepFrameTrack, EmptyLastSegmentRepeatedEnds) {
  TrackKindData track;
  track.segments = {TrackSegment{0, 0, {}, 0}};
  track.state.flags = kTrackPlaying | kTrackRepeatLast;
  EXPECT_EQ(StepFrameTrack(track, 1000), 0);
  EXPECT_EQ(StepFrameTrack(track, 1500), 0);
  EXPECT_EQ(track.state.picture, 0u);
}

TEST(StepFrameTrack, NoSegmentsShowsNothing) {
  TrackKindData track;
  track.state.flags = kTrackPlaying;
  EXPECT_EQ(StepFrameTrack(track, 1000), 0);
}

TEST(TrackEntity, SetTrackKeepsTheDrawRecordASpriteHolds) {
  Entity e;
  e.Init(kEntityTrack);
  e.SetInitialState("", 0, 0, 30, 20, 0.0, 1, 1, 1.0);
  TrackEntity::SetTrack(e, TwoSegments(), kTrackPlaying, 1.0, 0);
  EntityDrawRecord* record = e.GetDrawRecord();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->typeCode, kEntityTrack);
  EXPECT_EQ(record->width, 30);
  EXPECT_EQ(record->height, 20);
  // Replaces the track with an empty one. The data changes, but the draw record has to stay at the
  // same address because a sprite may be holding it.
  TrackEntity::SetTrack(e, {}, 0, 1.0, 0);
  EXPECT_EQ(e.GetDrawRecord(), record);
  ASSERT_NE(TrackEntity::Data(e), nullptr);
  EXPECT_TRUE(TrackEntity::Data(e)->segments.empty());
}

}  // namespace
