/*
 * Renders the world into the back buffer and decides which of three buffers is the finished frame.
 * Draw goes through back buffer, overlay and stretch buffer, skipping the steps not needed, and
 * notes the last one filled in display_. DisplayBuffer turns that note into a buffer, both as the
 * source of the stretch and for Present. When Draw returns before rendering succeeds, the note
 * stays as it was and Present copies the previous choice again.
 */
#include <algorithm>
#include <cstdio>

#include "engine/base/app_hooks.h"
#include "engine/host/game_base.h"
#include "engine/host/halftone_stretch.h"
#include "engine/render/engine_screen.h"
#include "engine/render/text_renderer.h"

namespace {

// The overlay's text colour (COLORREF red).
constexpr uint32_t kOverlayText = 255;
// The overlay pen, RGB(0x27, 0xFE, 0x2D), as B, G, R, A.
constexpr uint8_t kOverlayPen[4] = {0x2D, 0xFE, 0x27, 0xFF};

void PutPixel(PixelBuffer& target, int x, int y) {
  // Clips each pixel, so outlines may reach past the overlay's edges without writing outside its
  // memory.
  if (x < 0 || y < 0 || x >= target.width || y >= target.height) return;
  uint8_t* p = target.pixels + (static_cast<size_t>(y) * target.width + x) * 4;
  std::copy(kOverlayPen, kOverlayPen + 4, p);
}

// The one-pixel outline inside the rectangle (right and bottom exclusive).
void Outline(PixelBuffer& target, const platform::Rect& r) {
  if (platform::IsRectEmpty(r)) return;
  for (int x = r.left; x < r.right; ++x) {
    PutPixel(target, x, r.top);
    PutPixel(target, x, r.bottom - 1);
  }
  for (int y = r.top; y < r.bottom; ++y) {
    PutPixel(target, r.left, y);
    PutPixel(target, r.right - 1, y);
  }
}

}  // namespace

void GameBase::Draw() {
  if (!initialised_ || !GetMainWindowVisible()) return;
  // A negative result leaves display_ untouched.
  if (core_.Render(back_.Buffer()) < 0) return;
  display_ = Display::kBack;
  if (showFrameTime_ || showDirty_) {
    DrawOverlay();
    display_ = Display::kOverlay;
  }
  if (logicalWidth_ == deviceWidth_ && logicalHeight_ == deviceHeight_) return;
  // DisplayBuffer must be read before display_ changes below, or the stretch buffer would be its
  // own source.
  HalftoneStretch(DisplayBuffer(), stretch_.Buffer());
  display_ = Display::kStretch;
}

void GameBase::DrawOverlay() {
  PixelBuffer& overlay = overlay_.Buffer();
  // Drawing on a copy keeps the text and outlines out of the back buffer, where a later partial
  // redraw would not erase them.
  CopyFrame(back_.Buffer(), overlay);
  DrawOverlayExtra(overlay);
  if (showFrameTime_) {
    char text[32];
    std::snprintf(text, sizeof text, "FCT:%d", frameTime_);
    // The shared renderer keeps the style that others set.
    TextRenderer& renderer = SharedTextRenderer();
    const TextStyle kept = renderer.GetStyle();
    renderer.SetColor(kOverlayText);
    renderer.Render(overlay, 0, 0, text);
    renderer.SetStyle(kept);
  }
  if (showDirty_) {
    for (const platform::Rect& rect : screen_->DirtyList()) Outline(overlay, rect);
  }
}

const PixelBuffer& GameBase::DisplayBuffer() const {
  switch (display_) {
    case Display::kOverlay:
      return overlay_.Buffer();
    case Display::kStretch:
      return stretch_.Buffer();
    case Display::kBack:
      break;
  }
  return back_.Buffer();
}

int GameBase::Present(PixelBuffer& target) const {
  if (initialised_) CopyFrame(DisplayBuffer(), target);
  return 0;
}
