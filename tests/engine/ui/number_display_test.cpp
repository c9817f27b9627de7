/*
 * Checks a number display that draws a value with digit pictures cut from a strip, each digit
 * being an entity carried by one anchor entity. The tests build a display through Display(),
 * change its value, flags or angle, and read back the digits, their positions and the strip in
 * use. Counting towards a target is driven by Tick(), which moves the fake clock and runs the
 * world's applies. The remaining tests cover text drawn with the same pictures and the splitting
 * of a value into decimal digits.
 */
#include <gmock/gmock.h>

#include <cstring>

#include "engine/core/anim_entity.h"
#include "engine/render/canvas_entity.h"
#include "engine/resource/resource_manager.h"
#include "engine/resource/resource_types.h"
#include "engine/ui/number_display.h"
#include "tests/engine/render/canvas_fixtures.h"
#include "tests/engine/ui/control_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A strip of ten 10 x 12 digits whose pixels are all (d + 1, 0, 0), opaque,
// registered once per name.
PictureRef Strip(const char* name) {
  uint32_t id = GetResourceManager().FindImageRecord(name);
  if (id == 0) {
    EngineImagePtr image(new EngineImage);
    image->width = 100;
    image->height = 12;
    image->frameCount = 1;
    image->pixelBytes = 100 * 12 * 4;
    image->pixels = new uint8_t[image->pixelBytes]();
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 100; ++x) {
        uint8_t* p = image->pixels + (y * 100 + x) * 4;
        // x / 10 is the digit, so column 35 belongs to digit 3 and gets 4. The + 1 keeps digit 0
        // apart from the zeros the buffer starts with.
        p[0] = static_cast<uint8_t>(x / 10 + 1);
        p[3] = 255;
      }
    }
    id = GetResourceManager().RegisterGenerated(std::string(name) + ".imge", RF_LOADED, kTypeImage, kFormatPps,
                                                std::move(image));
  }
  return PictureRef{id, 0, 0, 100, 12};
}

class NumberDisplayTest : public ControlTest {
 protected:
  // A display of `count` digits at (200, 100), 10 wide with spacing 2, shown.
  NumberDisplay* Display(int count, int flags, int32_t value = 0) {
    NumberDisplay* d = Add(std::make_unique<NumberDisplay>());
    // The value is set before any digit exists, so the display has to keep it and lay it out once
    // created.
    d->ShowValue(value);
    d->Create(Strip("数字条"), count, 0, 0, 2, flags);
    d->MoveTo(200, 100);
    d->Show();
    return d;
  }
  std::vector<int> Xs(const NumberDisplay* d) const {
    std::vector<int> xs;
    for (int i = 0; i < d->GetShownCount(); ++i) xs.push_back(d->GetDigit(i)->GetX());
    return xs;
  }
  void Tick(uint32_t ms) {
    // The clock moves first, so that an apply due after ms runs within the same call.
    clock->Advance(ms);
    world->RunApplies();
  }
};

TEST_F(NumberDisplayTest, AnchorCarriesTheDigitsAndTakesThemAndTheDisplayAlong) {
  NumberDisplay* d = Display(3, kDigitsWithUnit | kDigitsWithSign, 42);
  Entity* anchor = d->GetAnchor();
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(anchor->GetType(), kEntityPlain);
  EXPECT_EQ(anchor->GetLayerIndex(), 4);
  // Three digits, the unit and the sign.
  EXPECT_EQ(anchor->GetChildCount(), 5u);
  Entity* digit = d->GetDigit(0);
  EXPECT_EQ(digit->GetWidth(), 10);
  EXPECT_EQ(digit->GetHeight(), 12);
  EXPECT_TRUE(digit->IsVisible());
  d->Hide();
  EXPECT_FALSE(digit->IsVisible());
  d->Show();
  EXPECT_TRUE(digit->IsVisible());
  uint32_t id = d->GetControlId();
  uint32_t digitId = digit->GetId();
  // The ids were read beforehand because this ends the display and the digits as well; only
  // lookups by id are possible afterwards.
  world->DestroyEntity(anchor->GetId());
  EXPECT_EQ(world->GetControl(id), nullptr);
  EXPECT_EQ(world->GetEntity(digitId), nullptr);
}

struct LayoutCase {
  const char* name;
  int32_t value;
  int count;
  int flags;
  std::vector<int> digits;  // least significant first; -1 hidden
  std::vector<int> xs;      // centres of the shown digits, units first
};

class NumberLayoutTest : public NumberDisplayTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(NumberLayoutTest, DigitsAndPlaces) {
  const LayoutCase& c = GetParam();
  NumberDisplay* d = Display(c.count, c.flags, c.value);
  // The digit array is longer than the display, so only its first count entries are compared.
  std::vector<int> digits(d->GetDigits().begin(), d->GetDigits().begin() + c.count);
  EXPECT_EQ(digits, c.digits);
  EXPECT_EQ(Xs(d), c.xs);
  for (int i = 0; i < c.count; ++i) {
    Entity* e = d->GetDigit(i);
    EXPECT_EQ(e->IsVisible(), c.digits[i] >= 0) << i;
    if (c.digits[i] >= 0) {
      EXPECT_EQ(AnimEntity::Data(*e)->picture.sourceX, c.digits[i] * 10) << i;
    }
    EXPECT_EQ(e->GetY(), 100);
  }
}

// Digits stand 12 apart, 10 of width and 2 of spacing. When n digits are centred on 200, the units
// digit is at 200 + (n - 1) * 6: 218 for four digits, 212 for three, 200 for one. Growing from the
// anchor puts the leftmost digit at 206; ending at it puts the units digit at 200. The value -1 is
// read as 4294967295, whose ten digits start at 254.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberLayoutTest,
    ::testing::Values(
        LayoutCase{"ZeroShowsOneDigit", 0, 4, kDigitsHideLeadingZeros, {0, -1, -1, -1}, {200}},
        LayoutCase{"ZeroCanShowNothing", 0, 4, kDigitsHideLeadingZeros | kDigitsHideZero, {-1, -1, -1, -1}, {}},
        LayoutCase{"InnerZerosStay", 1005, 4, kDigitsHideLeadingZeros, {5, 0, 0, 1}, {218, 206, 194, 182}},
        LayoutCase{"OneDigitOnTheAnchor", 5, 4, kDigitsHideLeadingZeros, {5, -1, -1, -1}, {200}},
        LayoutCase{"OddCountCentred", 123, 4, kDigitsHideLeadingZeros, {3, 2, 1, -1}, {212, 200, 188}},
        LayoutCase{"LeadingZerosShown", 12, 4, 0, {2, 1, 0, 0}, {218, 206, 194, 182}},
        LayoutCase{"GrowsRightFromTheAnchor", 12, 4, kDigitsHideLeadingZeros | kDigitsFromAnchor, {2, 1, -1, -1},
                   {218, 206}},
        LayoutCase{"EndsAtTheAnchor", 12, 4, kDigitsHideLeadingZeros | kDigitsToAnchor, {2, 1, -1, -1}, {200, 188}},
        LayoutCase{"NegativeAsUnsigned", -1, 10, kDigitsHideLeadingZeros, {5, 9, 2, 7, 6, 9, 4, 9, 2, 4},
                   {254, 242, 230, 218, 206, 194, 182, 170, 158, 146}}),
    [](const ::testing::TestParamInfo<LayoutCase>& p) { return p.param.name; });

TEST_F(NumberDisplayTest, UnitBehindAndSignInFront) {
  NumberDisplay* d = Display(4, kDigitsHideLeadingZeros | kDigitsWithUnit | kDigitsWithSign, 12);
  // Units digit at 206, tens at 194; the next free place is 182.
  EXPECT_EQ(d->GetUnitEntity()->GetX(), 206 + 2 + (10 + 10) / 2);
  // This gives 180, which is 14 left of the tens digit and so 2 further than another digit would
  // stand.
  EXPECT_EQ(d->GetSignEntity()->GetX(), 182 + 10 - 2 - 10);
  // The gap takes the place of the spacing of 2 and is not added to it: 206 + 5 + 10 = 221 instead
  // of 218.
  d->SetUnitGap(5);
  d->Refresh();
  EXPECT_EQ(d->GetUnitEntity()->GetX(), 206 + 5 + 10);
}

TEST_F(NumberDisplayTest, TheNumberTurnsWithTheAnchor) {
  NumberDisplay* d = Display(2, 0, 12);
  d->RotateTo(90);
  // Showing a value after the turn checks that a fresh layout is turned too; otherwise the units
  // digit would be back at (206, 100).
  d->ShowValue(34);
  // Laid out unrotated, then turned about the anchor: the units digit, 6 to
  // the right of it, ends up 6 above.
  EXPECT_EQ(d->GetDigit(0)->GetX(), 200);
  EXPECT_EQ(d->GetDigit(0)->GetY(), 94);
  EXPECT_DOUBLE_EQ(d->GetAnchor()->GetAngle(), 90.0);
}

TEST_F(NumberDisplayTest, RangeStripsFollowTheValue) {
  NumberDisplay* d = Display(4, kDigitsHideLeadingZeros, 999);
  PictureRef red = Strip("红数字条");
  // The bound belongs to the range: 1000 already uses the red strip, while 999 uses the first one,
  // also on the way back down.
  d->AddRangeStrip(1000, red);
  EXPECT_EQ(d->GetCurrentStrip().pictureId, Strip("数字条").pictureId);
  d->ShowValue(1000);
  EXPECT_EQ(d->GetCurrentStrip().pictureId, red.pictureId);
  EXPECT_EQ(AnimEntity::Data(*d->GetDigit(3))->picture.pictureId, red.pictureId);
  d->ShowValue(999);
  EXPECT_EQ(AnimEntity::Data(*d->GetDigit(0))->picture.pictureId, Strip("数字条").pictureId);
}

TEST_F(NumberDisplayTest, CountsTowardsTheTargetAndThenSendsItsMessage) {
  NumberDisplay* d = Display(3, kDigitsHideLeadingZeros);
  struct Owner : EngineControl {
    int OnMessage(EngineMessage* msg) override {
      got.push_back(msg->code);
      return 1;
    }
    Codes got;
  };
  auto* o = Add(std::make_unique<Owner>());
  // The step of -10 still counts upwards from 0 to 95, so the direction comes from the target. The
  // last step is cut short, from 90 to 95 instead of 100.
  ASSERT_NE(d->AnimateTo(95, -10, 100, 700, MessageData(), o->GetControlId()), 0u);
  std::vector<int32_t> values;
  // Ten ticks reach the target; the two extra ones show that the value then rests and that the
  // message is not sent again.
  for (int i = 0; i < 12; ++i) {
    Tick(100);
    if (values.empty() || values.back() != d->GetValue()) values.push_back(d->GetValue());
  }
  EXPECT_THAT(values, ElementsAre(10, 20, 30, 40, 50, 60, 70, 80, 90, 95));
  // The closing message is posted, not delivered directly, so the queue has to be emptied before
  // the owner has it.
  while (world->GetMessageCount() != 0) {
    EngineMessage m = world->PopMessage();
    world->DispatchMessage(std::move(m), 0);
  }
  EXPECT_THAT(o->got, ElementsAre(700u));
}

TEST_F(NumberDisplayTest, SetValueStopsARunningCount) {
  NumberDisplay* d = Display(3, 0);
  d->AnimateTo(95, 10, 100, 0, MessageData(), 0);
  Tick(100);
  EXPECT_EQ(d->GetValue(), 10);
  // Were the count still running, the next two ticks would move the value on from 3 by 10 each.
  d->SetValue(3);
  Tick(100);
  Tick(100);
  EXPECT_EQ(d->GetValue(), 3);
}

// From 6 the steps give 3 and 0, and the third call changes nothing. From 3 a step of -5 passes
// over zero to -2, because the value is not held at zero on the way.
TEST_F(NumberDisplayTest, NegativeStepsStopOnlyAtExactlyZero) {
  NumberDisplay* d = Display(3, 0, 6);
  d->SetStep(-3);
  d->StepValue();
  d->StepValue();
  d->StepValue();
  EXPECT_EQ(d->GetValue(), 0);
  d->ShowValue(3);
  d->SetStep(-5);
  d->StepValue();
  EXPECT_EQ(d->GetValue(), -2);
}

TEST_F(NumberDisplayTest, TextInThePictureFont) {
  NumberDisplay* d = Display(3, 0);
  d->AddGlyph("元", PictureRef{Strip("数字条").pictureId, 90, 0, 10, 12});  // drawn as the 9's picture
  auto canvas = MakeCanvas(80, 20, 0xFF00FF);
  d->DrawText(*canvas, 0, 0, "1x元2", 0);
  // Each character takes 10 + 2; "x" has no picture but keeps its place.
  EXPECT_EQ(PixelOf(*canvas, 5, 5) & 0xFF, 2u);
  // The four places start at 0, 12, 24 and 36. Column 29 therefore lies in the third, which shows
  // the picture of 9 with red 10, column 41 in the digit 2 with red 3, and column 17 in the place
  // left empty by "x".
  EXPECT_EQ(PixelOf(*canvas, 29, 5) & 0xFF, 10u);
  EXPECT_EQ(PixelOf(*canvas, 41, 5) & 0xFF, 3u);
  EXPECT_EQ(PixelOf(*canvas, 17, 5), PixelOf(*canvas, 79, 19));  // untouched

  auto centred = MakeCanvas(80, 20, 0xFF00FF);
  d->DrawText(*centred, 40, 10, "12", kTextCentred);
  // Two characters: the first centred 6 left of x, the second 6 right.
  EXPECT_EQ(PixelOf(*centred, 34, 10) & 0xFF, 2u);
  EXPECT_EQ(PixelOf(*centred, 46, 10) & 0xFF, 3u);
}

TEST(SplitDecimalDigitsTest, UnsignedDigitsLeastSignificantFirst) {
  DigitArray digits;
  // Filled with a value other than 0, so that places above the number must really be cleared.
  digits.fill(7);
  SplitDecimalDigits(305, digits);
  EXPECT_THAT(std::vector<int>(digits.begin(), digits.begin() + 5), ElementsAre(5, 0, 3, 0, 0));
  SplitDecimalDigits(0, digits);
  EXPECT_EQ(digits[0], 0);
  // Read as unsigned this is 2147483648, which has no positive counterpart in int32_t, so negating
  // it first would not work.
  SplitDecimalDigits(INT32_MIN, digits);
  EXPECT_THAT(std::vector<int>(digits.begin(), digits.begin() + 11), ElementsAre(8, 4, 6, 3, 8, 4, 7, 4, 1, 2, 0));
}

}  // namespace
