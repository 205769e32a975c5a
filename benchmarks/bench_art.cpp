// Cost of turning the shipped SVG art into pixels through SDL_image, at the sizes the screen
// needs: a board's worth of pieces, one full-screen background, every picture once.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/resources.h"

namespace {

namespace fs = std::filesystem;

SDL_Surface* Rasterise(const std::string& file, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return s;
}

void BM_ArtPiecesAt96px(benchmark::State& state) {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(pondara::Resources::FullPath("Art/Fish")))
        files.push_back(e.path().string());
    for (auto _ : state)
        for (const auto& f : files) SDL_FreeSurface(Rasterise(f, 96, 96));
    state.SetItemsProcessed(state.iterations() * files.size());
}
BENCHMARK(BM_ArtPiecesAt96px)->Unit(benchmark::kMillisecond);

// Argument: the background's width in pixels (portrait 9:16).
void BM_ArtBackground(benchmark::State& state) {
    std::string file = pondara::Resources::FullPath("Art/Backgrounds/bg_1.svg");
    int w = static_cast<int>(state.range(0));
    for (auto _ : state) SDL_FreeSurface(Rasterise(file, w, w * 16 / 9));
}
BENCHMARK(BM_ArtBackground)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);

void BM_ArtEveryPictureAt128px(benchmark::State& state) {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(pondara::Resources::Root()))
        if (e.path().extension() == ".svg") files.push_back(e.path().string());
    for (auto _ : state)
        for (const auto& f : files) SDL_FreeSurface(Rasterise(f, 128, 128));
    state.SetItemsProcessed(state.iterations() * files.size());
}
BENCHMARK(BM_ArtEveryPictureAt128px)->Unit(benchmark::kMillisecond);

}  // namespace
