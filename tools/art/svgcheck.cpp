// art_svgcheck SIZE OUTDIR FILE.svg...
// Renders each SVG with IMG_LoadSizedSVG_RW at SIZE pixels (longest side) and saves OUTDIR/<name>.png.
// Prints one line per file that fails or comes out fully transparent; exit status 1 if any did.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// Converts to RGBA32, whose bytes run R, G, B, A on every platform, so a pixel's alpha is byte x *
// 4 + 3. If the conversion fails the answer is false, and main reports the file as empty.
bool HasInk(SDL_Surface* s) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    bool ink = false;
    for (int y = 0; y < rgba->h && !ink; ++y) {
        // Rows are pitch bytes apart, which can be more than w * 4, so each row start is computed
        // from the pitch.
        const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3] > 0) {
                ink = true;
                break;
            }
    }
    SDL_FreeSurface(rgba);
    return ink;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: art_svgcheck SIZE OUTDIR FILE.svg...\n");
        return 2;
    }
    int size = std::atoi(argv[1]);
    std::string out = argv[2];
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(0) != 0) return 2;
    IMG_Init(IMG_INIT_PNG);
    int bad = 0;
    for (int i = 3; i < argc; ++i) {
        std::string file = argv[i];
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        if (!rw) {
            std::printf("unreadable: %s\n", file.c_str());
            ++bad;
            continue;
        }
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, size, size);
        // The SVG loader leaves the stream open, so it is closed here whether or not a surface
        // came back.
        SDL_RWclose(rw);
        if (!s) {
            std::printf("no image: %s (%s)\n", file.c_str(), IMG_GetError());
            ++bad;
            continue;
        }
        // A transparent picture counts as bad but is still saved below.
        if (!HasInk(s)) {
            std::printf("empty: %s\n", file.c_str());
            ++bad;
        }
        // "art/duck.svg" becomes "duck.svg", then "duck". Without a slash, npos + 1 wraps to 0 and
        // the whole name is kept.
        std::string name = file.substr(file.find_last_of('/') + 1);
        name = name.substr(0, name.find_last_of('.'));
        IMG_SavePNG(s, (out + "/" + name + ".png").c_str());
        SDL_FreeSurface(s);
    }
    IMG_Quit();
    SDL_Quit();
    return bad ? 1 : 0;
}
