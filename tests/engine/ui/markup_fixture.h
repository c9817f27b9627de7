/*
 * Lets markup be parsed without real pictures or downloads: sizes come from a map, and image
 * requests are only recorded. A test adjusts the host or the settings first, then Scan() runs the
 * parser with the base style, and Shown() flattens the resulting glyphs into one string to
 * compare.
 */
#pragma once
// A parser over a table of registered pictures, and ways to read its result.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/chat_markup_parser.h"

class FakeMarkupHost : public ChatMarkupHost {
 public:
  struct Picture {
    uint16_t width;
    uint16_t height;
    int frames;
  };

  std::optional<FrameSize> FindFrame(std::string_view name, int frame) override {
    auto it = pictures.find(std::string(name));
    // A picture of 8 frames answers for frames 0 to 7; an unknown name or another frame gives no
    // size.
    if (it == pictures.end() || frame < 0 || frame >= it->second.frames) return std::nullopt;
    return FrameSize{it->second.width, it->second.height};
  }
  int LoadUrlImage(const UrlImageRequest& request) override {
    loads.push_back(request);
    return loadResult;
  }

  std::map<std::string, Picture> pictures;
  std::vector<UrlImageRequest> loads;
  int loadResult = 1;
};

struct MarkupFixture {
  MarkupFixture() {
    parser.Settings().chat = true;
    host.pictures["zqf悟空"] = {24, 24, 8};
    host.pictures["lq紫晶"] = {16, 14, 4};
    host.pictures["lq系统通知"] = {40, 16, 1};
  }

  MarkupRun Scan(std::string_view text) { return parser.Scan(text, base); }

  // The text a run shows: the bytes of its character glyphs, and
  // "{picture}" for a control glyph.
  std::string Shown(const MarkupRun& run) const {
    std::string s;
    for (const GlyphRecord& g : run.glyphs) {
      if (g.flags & kGlyphControl) {
        s += "{" + run.objects.at(size_t(g.object)).picture + "}";
      } else {
        s += g.code[0];
        if (g.flags & kGlyphDoubleByte) s += g.code[1];
      }
    }
    return s;
  }
  std::string Shown(std::string_view text) { return Shown(Scan(text)); }

  FakeMarkupHost host;
  RichTextFaces faces;
  // Must stay below host and faces: members are initialised in the order of their declaration, and
  // the parser is built from both.
  ChatMarkupParser parser{host, faces};
  RichTextStyle base;
};

class MarkupTest : public MarkupFixture, public testing::Test {};
