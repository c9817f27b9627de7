#include <gtest/gtest.h>

#include "client/gradient_painter.h"
#include "client/wait_bar_stripes.h"

namespace {

ColorRef Rgb(int r, int g, int b) { return static_cast<ColorRef>(r | g << 8 | b << 16); }

TEST(WaitBarStripesTest, PeakFadesOneStepPerStripeClampedAtTheBackground) {
  struct Case {
    ColorRef peak, background;
    std::array<ColorRef, 6> stripes;
  };
  const Case cases[] = {
      // A dark peak on white: stripe 3 darkest, the outer ones towards white.
      {Rgb(0, 0, 0), Rgb(255, 255, 255),
       {Rgb(255, 255, 255), Rgb(170, 170, 170), Rgb(85, 85, 85), Rgb(0, 0, 0), Rgb(85, 85, 85),
        Rgb(170, 170, 170)}},
      // The wait dialog's default colours: steps -23, -26 and -13 (rounded), so
      // stripe 0 ends next to the background's blue (65, not 66).
      {0x1A462E, 0x429473,
       {Rgb(115, 148, 65), Rgb(92, 122, 52), Rgb(69, 96, 39), Rgb(46, 70, 26), Rgb(69, 96, 39),
        Rgb(92, 122, 52)}},
      // A bright peak on black: steps 67 and 3, red stopping at 0.
      {Rgb(200, 10, 0), Rgb(0, 0, 0),
       {Rgb(0, 1, 0), Rgb(66, 4, 0), Rgb(133, 7, 0), Rgb(200, 10, 0), Rgb(133, 7, 0), Rgb(66, 4, 0)}},
  };
  for (const Case& c : cases) {
    WaitBarStripes bar;
    bar.SetColors(c.peak, c.background);
    EXPECT_EQ(bar.Colors(), c.stripes) << std::hex << c.peak;
  }
}

TEST(WaitBarStripesTest, EachTickMovesThePeakOnAndSixTicksComeRound) {
  WaitBarStripes bar;
  bar.SetColors(Rgb(0, 0, 0), Rgb(255, 255, 255));
  const auto start = bar.Colors();
  bar.Rotate();
  EXPECT_EQ(bar.Colors()[4], Rgb(0, 0, 0));
  EXPECT_EQ(bar.Colors()[0], start[5]);
  for (int i = 1; i < 6; ++i) bar.Rotate();
  EXPECT_EQ(bar.Colors(), start);
  bar.Rotate(false);
  EXPECT_EQ(bar.Colors()[2], Rgb(0, 0, 0));
}

TEST(WaitBarStripesTest, StripesShareTheWidthAndTheLastReachesTheEdge) {
  const platform::Rect client{0, 0, 100, 12};
  EXPECT_EQ(WaitBarStripes::StripeRect(client, 0), (platform::Rect{0, 0, 16, 12}));
  EXPECT_EQ(WaitBarStripes::StripeRect(client, 4), (platform::Rect{64, 0, 80, 12}));
  EXPECT_EQ(WaitBarStripes::StripeRect(client, 5), (platform::Rect{80, 0, 100, 12}));
  EXPECT_EQ(WaitBarStripes::StripeRect({0, 0, 12, 62}, 5, false), (platform::Rect{0, 50, 12, 62}));
}

GradientBands Bands(std::initializer_list<std::pair<ColorRef, int>> list) {
  GradientBands out;
  for (auto [c, w] : list) out.push_back({c, w});
  return out;
}

TEST(GradientPainterTest, SegmentsAreStepsOfTheLargestChannelDifference) {
  GradientBands out;
  GradientPainter::InterpolateSegment(out, Rgb(9, 9, 9), Rgb(9, 9, 9), 40, 0, 40, GradientPainter::kNoStepLimit);
  EXPECT_EQ(out, Bands({{Rgb(9, 9, 9), 40}}));

  out.clear();
  GradientPainter::InterpolateSegment(out, Rgb(0, 0, 0), Rgb(255, 255, 255), 100, 0, 100,
                                      GradientPainter::kNoStepLimit);
  ASSERT_EQ(out.size(), 100u);
  for (const GradientBand& band : out) EXPECT_EQ(band.width, 1);
  EXPECT_EQ(out[1].color, Rgb(2, 2, 2));  // 1 x 255 / 100, truncated
  EXPECT_EQ(out[99].color, Rgb(252, 252, 252));

  // A limit of 4 steps over 10 pixels: steps at 0, 2.5, 5, 7.5, cut to [3, 9).
  out.clear();
  GradientPainter::InterpolateSegment(out, Rgb(0, 0, 0), Rgb(100, 0, 0), 10, 3, 9, 4);
  EXPECT_EQ(out, Bands({{Rgb(25, 0, 0), 2}, {Rgb(50, 0, 0), 2}, {Rgb(75, 0, 0), 2}}));

  // A falling channel steps down, truncated towards zero.
  out.clear();
  GradientPainter::InterpolateSegment(out, Rgb(0, 0, 255), Rgb(0, 0, 0), 3, 0, 3, 3);
  EXPECT_EQ(out, Bands({{Rgb(0, 0, 255), 1}, {Rgb(0, 0, 170), 1}, {Rgb(0, 0, 85), 1}}));
}

TEST(GradientPainterTest, ThreeStopsBBAArePlainThenFade) {
  const ColorRef b = Rgb(0, 128, 128), a = Rgb(255, 255, 255);
  GradientPainter painter;
  painter.SetStops({b, b, a});
  const GradientBands bands = painter.BuildLinearBands(120, 0, -1, GradientPainter::kNoStepLimit);
  ASSERT_GE(bands.size(), 2u);
  EXPECT_EQ(bands[0], (GradientBand{b, 60}));
  int total = 0;
  for (const GradientBand& band : bands) total += band.width;
  EXPECT_EQ(total, 120);
  EXPECT_EQ(bands.size(), 61u);  // 60 steps of one pixel in the lower half
  EXPECT_EQ(bands[1].color, b);
  EXPECT_EQ(bands.back().color, Rgb(250, 252, 252));

  // No stops draw nothing; one stop is one band over the asked part.
  GradientPainter none;
  EXPECT_TRUE(none.BuildLinearBands(50, 0, -1, 100).empty());
  GradientPainter one;
  one.SetStops({a});
  EXPECT_EQ(one.BuildLinearBands(50, 10, 30, 100), Bands({{a, 20}}));
}

TEST(GradientPainterTest, APhaseRotatesTheGradientAndSplitsTheBandAtThePhasePoint) {
  GradientPainter painter;
  painter.SetStops({Rgb(0, 0, 0), Rgb(5, 0, 0)});
  // Five bands of two pixels; phase 3 falls inside the second.
  EXPECT_EQ(painter.BuildBands(3, 10, 0, -1, 1000),
            Bands({{Rgb(1, 0, 0), 1}, {Rgb(2, 0, 0), 2}, {Rgb(3, 0, 0), 2}, {Rgb(4, 0, 0), 2},
                   {Rgb(0, 0, 0), 2}, {Rgb(1, 0, 0), 1}}));
  // A negative phase is brought into the length; the result is cut to [start, end).
  EXPECT_EQ(painter.BuildBands(-7, 10, 2, 6, 1000), Bands({{Rgb(2, 0, 0), 1}, {Rgb(3, 0, 0), 2}, {Rgb(4, 0, 0), 1}}));
  EXPECT_EQ(painter.BuildBands(10, 10, 0, 4, 1000), painter.BuildLinearBands(10, 0, 4, 1000));
  // A whole length of a single band gives one band of the first stop.
  GradientPainter flat;
  flat.SetStops({Rgb(7, 7, 7), Rgb(7, 7, 7)});
  EXPECT_EQ(flat.BuildBands(4, 10, 0, 6, 1000), Bands({{Rgb(7, 7, 7), 6}}));
}

class RecordingTarget : public GradientTarget {
 public:
  explicit RecordingTarget(int bits) : bits_(bits) {}
  int BitsPerPixel() const override { return bits_; }
  void FillSolid(const platform::Rect& rect, ColorRef color) override { fills.push_back({rect, color}); }
  std::vector<std::pair<platform::Rect, ColorRef>> fills;

 private:
  int bits_;
};

TEST(GradientPainterTest, DrawLaysTheBandsAlongItsDirection) {
  GradientPainter painter;
  painter.SetStops({Rgb(0, 0, 0), Rgb(2, 0, 0)});
  const platform::Rect rect{10, 20, 30, 24};

  RecordingTarget leftToRight(32);
  painter.Draw(leftToRight, rect);
  ASSERT_EQ(leftToRight.fills.size(), 2u);
  EXPECT_EQ(leftToRight.fills[0].first, (platform::Rect{10, 20, 20, 24}));
  EXPECT_EQ(leftToRight.fills[1].first, (platform::Rect{20, 20, 30, 24}));

  painter.SetDirection(GradientPainter::kRightToLeft);
  RecordingTarget rightToLeft(32);
  painter.Draw(rightToLeft, rect);
  ASSERT_EQ(rightToLeft.fills.size(), 2u);
  EXPECT_EQ(rightToLeft.fills[0], std::make_pair(platform::Rect{20, 20, 30, 24}, Rgb(0, 0, 0)));

  painter.SetDirection(GradientPainter::kBottomToTop);
  RecordingTarget bottomToTop(32);
  painter.Draw(bottomToTop, rect);
  ASSERT_EQ(bottomToTop.fills.size(), 2u);
  EXPECT_EQ(bottomToTop.fills[0].first, (platform::Rect{10, 22, 30, 24}));

  // A 16-colour device gets the first stop over the whole rectangle.
  RecordingTarget fourBits(4);
  painter.Draw(fourBits, rect);
  ASSERT_EQ(fourBits.fills.size(), 1u);
  EXPECT_EQ(fourBits.fills[0], std::make_pair(rect, Rgb(0, 0, 0)));
}

}  // namespace
