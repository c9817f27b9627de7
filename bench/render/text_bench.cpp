// One chat line through the text renderer against QPainter::drawText with
// the same installed face at the same pixel size. vs_peer = QPainter's time /
// ours (the goal is at least 0.5).
//
// The two cannot agree pixel for pixel: QPainter places glyphs at their own
// fractional advances with its own hinting and gamma, while the renderer puts
// each character in a fixed cell (half the size or the whole size wide).
// Both are checked once to have drawn ink over the line.

#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdlib>
#include <string>

#include "bench/peer_compare.h"
#include "engine/render/text_renderer.h"
#include "platform/font.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 20;
constexpr int kSize = 12;
// 36 characters, Chinese and ASCII, as a chat line carries them (GBK bytes at
// run time; the same text in UTF-16 for Qt).
constexpr const char* kLine = "玩家甲：这一钩抓到了大金块，Gold x3 好运气! hook 100分";
constexpr const char16_t* kLineUtf16 = u"玩家甲：这一钩抓到了大金块，Gold x3 好运气! hook 100分";

QGuiApplication& App() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "render_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
  return app;
}

int InkedPixels(const QImage& image) {
  int inked = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) inked += row[x] != 0xFF000000u;
  }
  return inked;
}

void BM_ChatLineVsQPainter(benchmark::State& state) {
  App();
  // Our buffer is B, G, R, A in memory: QImage's ARGB32 on this machine.
  QImage ours(kWidth, kHeight, QImage::Format_ARGB32);
  QImage theirs(kWidth, kHeight, QImage::Format_ARGB32);
  ours.fill(0xFF000000u);
  theirs.fill(0xFF000000u);
  PixelBuffer target;
  target.pixels = ours.bits();
  target.width = kWidth;
  target.height = kHeight;

  // Arg 1: the installed fonts as the program has them (glyphs cached);
  // arg 0: every glyph rasterised afresh, the way it was before the cache.
  TextRenderer renderer(state.range(0) ? platform::GetFontRasterizer() : platform::SystemFontRasterizer());
  if (!renderer.Init()) return state.SkipWithError("no fonts");
  TextStyle style;
  style.face = "宋体";
  style.size = kSize;
  style.colour = 0xFFFFFF;
  auto own = [&] {
    renderer.SetStyle(style);
    renderer.Render(target, 0, 4, kLine);
    benchmark::DoNotOptimize(target.pixels);
  };

  QFont font(QString::fromStdString(platform::MapFaceName("宋体")));
  font.setPixelSize(kSize);
  const QString line = QString::fromUtf16(kLineUtf16);
  QPainter painter(&theirs);
  painter.setFont(font);
  painter.setPen(Qt::white);
  auto peer = [&] {
    painter.drawText(QPoint(0, 4 + kSize), line);
    benchmark::DoNotOptimize(theirs.constBits());
  };

  own();
  peer();
  if (InkedPixels(ours) < 200 || InkedPixels(theirs) < 200) return state.SkipWithError("a target drew no line");
  const PeerTimes best = ComparePeer(state, own, peer);
  state.counters["us_per_line"] = best.own * 1e6;
  state.counters["peer_us_per_line"] = best.peer * 1e6;
}
BENCHMARK(BM_ChatLineVsQPainter)->ArgName("cached")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
