#pragma once
// The engine's scroll or drag bar: an anchor entity with four text-button
// parts (track, thumb and two arrows) laid out along the bar's own x axis.
// It keeps a position within a range and tells its owner the new position
// whenever the user moves it. The bar may be turned as a whole; every point
// it receives is first turned into its own axis.

#include <cstdint>

#include "engine/core/data_block.h"
#include "engine/ui/engine_control.h"

class TextButton;

// Messages the parts send the bar.
enum ScrollBarMessage : uint32_t {
  kScrollThumbDragged = 31,
  kScrollFirstArrowDown = 32,
  kScrollSecondArrowDown = 33,
  kScrollTrackDown = 34,
  kScrollTrackUp = 35,
  kScrollFirstArrowLeft = 36,
  kScrollSecondArrowLeft = 37,
  kScrollTrackLeft = 38,
};

// What the owner receives with the command: the bar's position, lent.
struct ScrollPositionBlock : DataBlock {
  ScrollPositionBlock() = default;
  explicit ScrollPositionBlock(int32_t pos) : position(pos) {}
  int32_t position = 0;
};

class ScrollBar : public EngineControl {
 public:
  static constexpr int kMinimumThumb = 10;

  // The anchor "拖动进度条" and the four parts, off screen until laid out.
  void OnAttached() override;
  int OnMessage(EngineMessage* msg) override;

  void Setup(uint32_t owner, uint32_t command, int thickness, int length);
  void Layout(int thickness, int length);
  // -1 keeps a stored value (the position is always taken); a negative page
  // step means three line steps.
  void SetRange(int32_t position, int32_t range, int32_t page, int32_t lineStep, int32_t pageStep);
  void LineUp();
  void LineDown();
  void NotifyOwner();

  int32_t GetPosition() const { return position_; }
  int32_t GetPageStep() const { return pageStep_; }
  int GetThumbLength() const { return thumbLength_; }
  TextButton* GetTrack() const { return Part(trackId_); }
  TextButton* GetThumb() const { return Part(thumbId_); }
  TextButton* GetFirstArrow() const { return Part(firstId_); }
  TextButton* GetSecondArrow() const { return Part(secondId_); }

 private:
  struct Point {
    int x;
    int y;
  };
  TextButton* Part(uint32_t controlId) const;
  TextButton* MakePart(uint32_t fill, uint32_t border, int z);
  // Between the bar's axis and the screen, about the anchor's centre.
  Point ToScreen(int x, int y) const;
  Point ToAxis(int x, int y) const;
  int TrackLeft() const;
  void PlaceThumb();
  // Puts the thumb's centre at axis x (kept within the track) and takes the position from it.
  void MoveThumbTo(int axisX);
  void SetPosition(int64_t position);
  void HighlightTrack(bool towardsEnd);

  uint32_t trackId_ = 0;
  uint32_t thumbId_ = 0;
  uint32_t firstId_ = 0;
  uint32_t secondId_ = 0;
  int32_t range_ = 0;
  int32_t page_ = 0;
  int32_t lineStep_ = 0;
  int32_t position_ = 0;
  int thickness_ = 20;
  int length_ = 300;
  int thumbLength_ = 300;
  int32_t pageStep_ = 0;
  uint32_t owner_ = 0;
  uint32_t command_ = 0;
  ScrollPositionBlock sent_;
};
