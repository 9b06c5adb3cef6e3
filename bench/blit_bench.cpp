// How long drawing a busy match frame's sprites takes: 200 patterns of
// 64 x 64 pixels, keyed, onto an 800 x 600 back surface.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/image_list.h"
#include "platform/sprite_engine.h"

namespace vantorix {
namespace {

constexpr int kSprites = 200;

// A tank-like picture: 8 patterns of 64 x 64 with a fuchsia margin around
// a solid body, so about a third of every pattern is key.
Bitmap565 TankPicture() {
  Bitmap565 picture(512, 64, Rgb565(255, 0, 255));
  for (int y = 10; y < 54; ++y)
    for (int x = 0; x < 512; ++x)
      if (x % 64 >= 10 && x % 64 < 54) picture.Row(y)[x] = static_cast<uint16_t>(0x2000 + x + y);
  return picture;
}

// Spread over the surface and a little beyond its edges, so some draws clip.
std::vector<std::pair<int, int>> Positions() {
  std::vector<std::pair<int, int>> at;
  for (int i = 0; i < kSprites; ++i) at.emplace_back((i * 97) % 840 - 20, (i * 61) % 640 - 20);
  return at;
}

// keyed:1 leaves out the key colour as tanks are drawn; keyed:0 copies whole.
void BM_Draw200Patterns(benchmark::State& state) {
  const bool keyed = state.range(0) != 0;
  ImageList images;
  ImageItem& tank = images.Item(kImgTP1);
  tank.SetPicture(TankPicture());
  Bitmap565 surface(800, 600);
  const auto at = Positions();
  for (auto _ : state) {
    for (int i = 0; i < kSprites; ++i) {
      if (keyed) {
        tank.DrawTransparent(surface, i % 8, at[i].first, at[i].second);
      } else {
        tank.DrawOpaque(surface, i % 8, at[i].first, at[i].second);
      }
    }
    benchmark::DoNotOptimize(surface.Pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_Draw200Patterns)->ArgName("keyed")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The whole engine pass: layer walk, visibility test and default Render.
void BM_DrawAll200ImageSprites(benchmark::State& state) {
  ImageList images;
  images.Item(kImgTP1).SetPicture(TankPicture());
  Bitmap565 surface(800, 600);
  SpriteEngine engine(images, surface);
  const auto at = Positions();
  for (int i = 0; i < kSprites; ++i) {
    auto sprite = engine.Create<TImageSprite>();
    sprite->Image = kImgTP1;
    sprite->Width = sprite->Height = 64;
    sprite->X = at[i].first;
    sprite->Y = at[i].second;
    sprite->Frame = i % 8;
    sprite->SetZ(i % 4);
  }
  for (auto _ : state) {
    engine.DrawAll();
    benchmark::DoNotOptimize(surface.Pixels.data());
    benchmark::ClobberMemory();
  }
  state.counters["drawn"] = engine.DrawnCount();
}
BENCHMARK(BM_DrawAll200ImageSprites)->Unit(benchmark::kMicrosecond);

// The level picture: 1600 x 1200, keyed, clipped to the 800 x 600 view.
void BM_DrawLevelBackground(benchmark::State& state) {
  ImageList images;
  Bitmap565 level(1600, 1200);
  for (size_t i = 0; i < level.Pixels.size(); ++i) level.Pixels[i] = static_cast<uint16_t>(i * 7 + 1);
  images.Item(kImgBg).SetPicture(std::move(level));
  Bitmap565 surface(800, 600);
  for (auto _ : state) {
    images.Item(kImgBg).Draw(surface, 0, -400, -300);
    benchmark::DoNotOptimize(surface.Pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawLevelBackground)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantorix
