/*
 * Draws a skin's pictures in memory and writes them with the skin.ini that names them. WriteSkin
 * picks a colour scheme, composes the ini text, then runs one drawing function per picture through
 * Bmp, Png or Picture. The drawing functions share one signature, so they can be passed as plain
 * function pointers, and take their colours from the same SkinColours. Picture sizes and ini
 * numbers are written separately and must be kept in step.
 */
#include "tools/make-assets/skin_folder.h"

#include <cmath>

#include "platform/file.h"
#include "platform/path.h"
#include "tools/make-assets/art_shared.h"
#include "tools/make-assets/file_formats.h"
#include "tools/make-assets/picture_encoding.h"
#include "tools/make-assets/settings_files.h"

namespace {

// One colour scheme. light, main and dark are the three stops of the bar gradients; face fills the
// inside of the border; face and text also go into the ini.
struct SkinColours {
  Rgb main, light, dark, face, text;
};

// Any name other than "blue" gets the brown scheme, so an unknown scheme is not an error.
SkinColours ColoursOf(const std::string& name) {
  if (name == "blue") return {Hex(0x3A78B8), Hex(0x9CC8F0), Hex(0x1A3A60), Hex(0xE4EEF8), Hex(0x102030)};
  return {Hex(0x8A5A30), Hex(0xD8B080), Hex(0x4A2A14), Hex(0xF4EAD8), Hex(0x2A1808)};
}

// Gives "138 90 48" for 0x8A5A30. Rounding matters: 138 / 255.0 * 255 may land just under 138, and
// plain truncation would then give 137.
std::string RgbText(Rgb v) {
  return std::to_string(int(std::lround(v.r * 255))) + " " + std::to_string(int(std::lround(v.g * 255))) + " " +
         std::to_string(int(std::lround(v.b * 255)));
}

// Draws into a new surface and hands it to `encode`.
template <typename Draw, typename Encode>
std::string Picture(int w, int h, Draw draw, Encode encode) {
  SurfacePtr s = NewSurface(w, h);
  {
    // The inner scope destroys the context before the surface is flushed and its pixels are read
    // by the encoder.
    CairoPtr cr(cairo_create(s.get()));
    draw(cr.get());
  }
  cairo_surface_flush(s.get());
  return encode(s.get());
}

std::string Bmp(int w, int h, const SkinColours& c, void (*draw)(cairo_t*, int, int, const SkinColours&)) {
  return Picture(w, h, [&](cairo_t* cr) { draw(cr, w, h, c); }, [&](cairo_surface_t* s) { return EncodeBmp(s, c.main); });
}

std::string Png(int w, int h, const SkinColours& c, void (*draw)(cairo_t*, int, int, const SkinColours&)) {
  return Picture(w, h, [&](cairo_t* cr) { draw(cr, w, h, c); }, [](cairo_surface_t* s) { return EncodePng(s); });
}

// Paints the whole surface, ignoring any path, with m at the midpoint between a and b.
void Gradient(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb a, Rgb m, Rgb b) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(p, 0.5, m.r, m.g, m.b);
  cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  // The context holds its own reference to the source, so this gives up just the one from
  // creation.
  cairo_pattern_destroy(p);
}

// The gradient runs across the width, so all rows are alike and the bar can be repeated downwards;
// HorizontalBar is the same turned by a quarter.
void VerticalBar(cairo_t* cr, int w, int, const SkinColours& c) { Gradient(cr, 0, 0, w, 0, c.light, c.main, c.dark); }
void HorizontalBar(cairo_t* cr, int, int h, const SkinColours& c) { Gradient(cr, 0, 0, 0, h, c.light, c.main, c.dark); }

void PaneTile(cairo_t* cr, int w, int h, const SkinColours& c) {
  cairo_rectangle(cr, 0, 0, w, h);
  FillVertical(cr, Lighter(c.main, 0.55), Lighter(c.main, 0.3), 0, h);
  SetColour(cr, Lighter(c.main, 0.2), 0.5);
  cairo_set_line_width(cr, 1);
  // Lines fall at 8, 24, 40 and 56 in a 64-high tile, so the 16-pixel spacing carries on into a
  // tile below. The 0.5 centres a one-pixel line on a pixel row instead of blurring it over two.
  for (int y = 8; y < h; y += 16) {
    cairo_move_to(cr, 0, y + 0.5);
    cairo_line_to(cr, w, y + 0.5);
  }
  cairo_stroke(cr);
}

// Paints from the outside in, each fill covering the middle of the last: one pixel of dark, three
// of main, then face. The four pixels of edge agree with BorderMargins in the ini.
void Border(cairo_t* cr, int w, int h, const SkinColours& c) {
  SetColour(cr, c.dark);
  cairo_paint(cr);
  cairo_rectangle(cr, 1, 1, w - 2, h - 2);
  SetColour(cr, c.main);
  cairo_fill(cr);
  cairo_rectangle(cr, 4, 4, w - 8, h - 8);
  SetColour(cr, c.face);
  cairo_fill(cr);
}

void Caption(cairo_t* cr, int, int h, const SkinColours& c) { Gradient(cr, 0, 0, 0, h, c.light, c.main, c.dark); }

// Columns: normal, hover, pressed, disabled; rows: menu, minimise, maximise, restore, close.
void CaptionButtons(cairo_t* cr, int w, int h, const SkinColours& c) {
  // At 80 x 90 a cell is 20 x 18, the CaptionButtonSize in the ini.
  const double bw = w / 4.0, bh = h / 5.0;
  for (int row = 0; row < 5; ++row) {
    for (int state = 0; state < 4; ++state) {
      // Save and restore confine the shift to this cell; without them the offsets would add up
      // from cell to cell.
      cairo_save(cr);
      cairo_translate(cr, state * bw, row * bh);
      DrawButtonFace(cr, bw, bh, state, row == 4 ? Hex(0xC04030) : c.main);
      SetColour(cr, state == 3 ? Hex(0xC8C8C8) : Hex(0xFFFFFF));
      cairo_set_line_width(cr, 1.6);
      const double x = bw / 2, y = bh / 2;
      // The cases only build a path around the cell's centre; the single stroke after the switch
      // draws it in the colour and width set above.
      switch (row) {
        case 0:
          for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, x - 4, y + i * 3);
            cairo_line_to(cr, x + 4, y + i * 3);
          }
          break;
        case 1:
          cairo_move_to(cr, x - 4, y + 3);
          cairo_line_to(cr, x + 4, y + 3);
          break;
        case 2:
          cairo_rectangle(cr, x - 4, y - 4, 8, 7);
          break;
        case 3:
          // The front window is a full rectangle; of the one behind it, just the top and right
          // edges that show are drawn.
          cairo_rectangle(cr, x - 4, y - 2, 6, 5);
          cairo_move_to(cr, x - 2, y - 4);
          cairo_line_to(cr, x + 4, y - 4);
          cairo_line_to(cr, x + 4, y + 1);
          break;
        default:
          cairo_move_to(cr, x - 4, y - 4);
          cairo_line_to(cr, x + 4, y + 4);
          cairo_move_to(cr, x + 4, y - 4);
          cairo_line_to(cr, x - 4, y + 4);
          break;
      }
      cairo_stroke(cr);
      cairo_restore(cr);
    }
  }
}

// Four states side by side, as in the caption buttons: 96 wide gives cells of 24. The lightened
// main colour sets it apart from ScrollThumb, which uses the same layout.
void PushButton(cairo_t* cr, int w, int h, const SkinColours& c) {
  for (int state = 0; state < 4; ++state) {
    cairo_save(cr);
    cairo_translate(cr, state * w / 4.0, 0);
    DrawButtonFace(cr, w / 4.0, h, state, Lighter(c.main, 0.35));
    cairo_restore(cr);
  }
}

void ScrollTrack(cairo_t* cr, int w, int h, const SkinColours& c) {
  cairo_rectangle(cr, 0, 0, w, h);
  SetColour(cr, Lighter(c.main, 0.7));
  cairo_fill(cr);
  // Inset by half a pixel so that the one-pixel outline lies fully inside the picture.
  cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
  SetColour(cr, Lighter(c.main, 0.4));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void ScrollThumb(cairo_t* cr, int w, int h, const SkinColours& c) {
  for (int state = 0; state < 4; ++state) {
    cairo_save(cr);
    cairo_translate(cr, state * w / 4.0, 0);
    DrawButtonFace(cr, w / 4.0, h, state, c.main);
    cairo_restore(cr);
  }
}

// Columns: the four states; rows: up, down, left, right.
void ScrollArrows(cairo_t* cr, int w, int h, const SkinColours& c) {
  const double bw = w / 4.0, bh = h / 4.0;
  for (int row = 0; row < 4; ++row) {
    for (int state = 0; state < 4; ++state) {
      cairo_save(cr);
      // The origin goes to the cell's centre so that the arrow can turn about it. The button face
      // is drawn from its corner, so the inner save and restore shift back for that step alone.
      cairo_translate(cr, state * bw + bw / 2, row * bh + bh / 2);
      cairo_save(cr);
      cairo_translate(cr, -bw / 2, -bh / 2);
      DrawButtonFace(cr, bw, bh, state, c.main);
      cairo_restore(cr);
      // The path below points up. With y running down, a positive angle turns clockwise: the tip
      // (0, -3) turned by M_PI / 2 lands at (3, 0), pointing right.
      const double turn[4] = {0, M_PI, -M_PI / 2, M_PI / 2};
      cairo_rotate(cr, turn[row]);
      cairo_move_to(cr, -4, 2);
      cairo_line_to(cr, 0, -3);
      cairo_line_to(cr, 4, 2);
      cairo_close_path(cr);
      SetColour(cr, state == 3 ? Hex(0xC8C8C8) : Hex(0xFFFFFF));
      cairo_fill(cr);
      cairo_restore(cr);
    }
  }
}

void Icon(cairo_t* cr, int w, int h, const SkinColours& c) {
  RoundedRect(cr, 2, 2, w - 4, h - 4, 6);
  FillShaded(cr, c.main, 0, 0, w, 1.5);
  // Five spikes; at 32 pixels the outer radius is 9.6 and the inner 3.84.
  Star(cr, w / 2.0, h / 2.0, w * 0.3, w * 0.12, 5);
  SetColour(cr, Hex(0xFFE060));
  cairo_fill(cr);
}

}  // namespace

// error must not be null; it is set only on failure. The ini is converted before anything touches
// the disk, so a name GBK cannot spell leaves the folder as it was.
bool WriteSkin(const CatalogueEntry& entry, const std::filesystem::path& folder, std::string* error) {
  const SkinColours c = ColoursOf(entry.Arg(1));
  // The keys the client reads by the names it has always used, then the look of the windows.
  const std::string spec =
      "[SKIN]Name=" + entry.Arg(0) +
      ";[DLGBAR]AdvertLeft=3;AdvertTop=3;BTNWidth=55;BTNHeight=36;BTNTopOffset=0;BTNInterval=4"
      ";[BitmapResource]DlgBarBKLeftWidth=0;SplitterVerBK=splitterver.bmp;SplitterHorBK=splitterhor.bmp"
      ";Operate2BK=operate2bk.bmp;CommDlgBK=commdlgbk.bmp"
      ";[SPLITTER]VerWidth=8;HorHeight=6"
      ";[FRAMECOLOR]LeftIn=" + RgbText(c.dark) + ";LeftOut=" + RgbText(c.main) + ";RightIn=" + RgbText(c.light) +
      ";RightOut=255 255 255"
      ";[CommColors]WaitBarfg=" + RgbText(c.dark) + ";WaitBarbg=" + RgbText(c.light) +
      ";[Colors]Face=" + RgbText(c.face) + ";Text=" + RgbText(c.text) + ";Base=255 255 255;Highlight=" +
      RgbText(c.main) + ";HighlightText=255 255 255"
      ";[Frame]Border=border.png;BorderMargins=4 4 4 4;Caption=caption.png;CaptionMargins=8 8;CaptionHeight=24"
      ";CaptionText=255 255 255;CaptionButtons=captionbuttons.png;CaptionButtonSize=20 18"
      ";[Button]Image=button.png;Margins=3 3 3 3;Text=" + RgbText(c.text) +
      ";[ScrollBar]Width=16;Track=scrolltrack.png;TrackMargins=2 2 2 2;Thumb=scrollthumb.png;ThumbMargins=3 3 3 3"
      ";Arrows=scrollarrows.png";
  const std::optional<std::string> ini = IniText(spec);
  if (!ini) {
    *error = "the skin's ini cannot be written in GBK";
    return false;
  }
  // The pictures are all drawn before the first write. Sizes follow the ini: the splitters are 8
  // wide and 6 high as VerWidth and HorHeight say, and the thumb and arrow sheets are 64 wide,
  // four states of the 16-pixel scroll bar.
  const std::pair<const char*, std::string> files[] = {
      {"skin.ini", *ini},
      {"splitterver.bmp", Bmp(8, 64, c, VerticalBar)},
      {"splitterhor.bmp", Bmp(64, 6, c, HorizontalBar)},
      {"operate2bk.bmp", Bmp(64, 64, c, PaneTile)},
      {"commdlgbk.bmp", Bmp(320, 120, c, PaneTile)},
      {"border.png", Png(32, 32, c, Border)},
      {"caption.png", Png(64, 24, c, Caption)},
      {"captionbuttons.png", Png(80, 90, c, CaptionButtons)},
      {"button.png", Png(96, 24, c, PushButton)},
      {"scrolltrack.png", Png(16, 32, c, ScrollTrack)},
      {"scrollthumb.png", Png(64, 32, c, ScrollThumb)},
      {"scrollarrows.png", Png(64, 64, c, ScrollArrows)},
      {"skin.ico", Picture(32, 32, [&](cairo_t* cr) { Icon(cr, 32, 32, c); }, EncodeIcon)},
  };
  std::error_code ec;
  // An existing folder is no error. ec is not examined, since a folder that could not be made
  // shows up as a failed write below.
  std::filesystem::create_directories(folder, ec);
  for (const auto& [name, bytes] : files) {
    // Stops at the first failure; files already written stay in place.
    if (!platform::WriteWholeFile(platform::NativePath((folder / name).string()), bytes)) {
      *error = "cannot write " + (folder / name).string();
      return false;
    }
  }
  return true;
}
