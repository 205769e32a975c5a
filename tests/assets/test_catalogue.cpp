// Walks the shipped data the way the game reaches it: every catalogue path, every border piece
// name the board can compute, every cake stage, every sound clip, and every picture a template
// names, checking that each exists, parses and draws.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/configure.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "support/shipped_clips.h"

namespace pondara {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Checks that the shipped data holds what the game asks for by name and that it can be loaded.
// Helper functions first gather names: templates from a hand-written list, border pieces from
// every pattern of neighbours, cake numbers from the level maps and pictures from the templates.
// The tests then look each one up through Resources, parse the JSON, draw the SVGs and measure the
// sound clips. Colour order matters throughout, because colour number n stands for entry n − 1.
// SDL is started once for the whole suite.
const char* const kColours[] = {"blue", "green", "orange", "purple", "red", "yellow"};
// Effect names use capitals, as in "Effects/Explosion (Blue)". The order must match kColours,
// since one index serves both.
const char* const kCapColours[] = {"Blue", "Green", "Orange", "Purple", "Red", "Yellow"};
// A sprite or component on a layer outside this set fails the template walk, so a new layer has to
// be added here too.
const std::set<std::string> kLayers = {"Background", "Default", "Tile",   "Border", "Waffle",
                                       "Item",       "Cage",    "Effect", "UI",     "UILayer"};
// Engine components that templates may name.
const std::set<std::string> kComponentTypes = {"SkeletonAnimation", "ParticleSystem", "AutoTween"};

// A missing file, broken JSON and a top level that is not an object all give nullopt, so callers
// report one failure with the path.
std::optional<json> LoadTemplate(const std::string& path) {
    auto text = Resources::LoadText(path + ".json");
    if (!text) return std::nullopt;
    // With exceptions turned off, a syntax error yields a discarded value instead of throwing, and
    // the loop over all templates can go on.
    json j = json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

// The catalogue as the game's rules name it, written out here independently of Configure.
std::vector<std::string> SpecCatalogue() {
    std::vector<std::string> p = {"Prefabs/PlayScene/Node",
                                  "Prefabs/PlayScene/TileLayer/LightTile",
                                  "Prefabs/PlayScene/TileLayer/DarkTile",
                                  "Prefabs/PlayScene/TileLayer/NoneTile",
                                  "Prefabs/Fish/rainbow",
                                  "Prefabs/Items/marshmallow",
                                  "Prefabs/Items/gingerbread_generic",
                                  "Prefabs/Items/rock_candy_generic",
                                  "Prefabs/Items/collectible_box",
                                  "Prefabs/Items/waffle_1",
                                  "Prefabs/Items/waffle_2",
                                  "Prefabs/Items/waffle_3",
                                  "Prefabs/Items/cage_1",
                                  "Prefabs/Items/column_row_breaker",
                                  "Effects/Rainbow",
                                  "Effects/Moves Ring",
                                  "Effects/Marshmallow Explosion",
                                  "Effects/Chocolate Explosion",
                                  "Effects/Booster Active",
                                  "Prefabs/PlayScene/UI/StarGold",
                                  "Prefabs/PlayScene/Mask"};
    // Each colour adds 13 paths: the fish in five forms, three numbered items, three effects and
    // two stripe animations. Six colours make 78.
    for (int n = 1; n <= 6; ++n) {
        std::string c = kColours[n - 1], C = kCapColours[n - 1], k = std::to_string(n);
        for (const char* suffix : {"", "_column_breaker", "_row_breaker", "_bomb_breaker", "_x_breaker"})
            p.push_back("Prefabs/Fish/" + c + suffix);
        p.push_back("Prefabs/Items/gingerbread_" + k);
        p.push_back("Prefabs/Items/chocolate_" + k);
        p.push_back("Prefabs/Items/rock_candy_" + k);
        p.push_back("Effects/Cookie Explosion (" + C + ")");
        p.push_back("Effects/Explosion (" + C + ")");
        p.push_back("Effects/Striped (" + C + ")");
        p.push_back("StripeAnim/StripeAnim" + k);
        p.push_back("StripeAnim/BigStripeAnim" + k);
    }
    for (int n = 1; n <= 20; ++n) p.push_back("Prefabs/Items/collectible_" + std::to_string(n));
    // The help steps follow no regular run of numbers, so each name is spelled out.
    for (const char* help :
         {"Level1Step1",       "Level1Step2",       "Level1Step3",       "Level2Step1",  "Level2Step2",  "Level2Step3",
          "Level3Step1",       "Level3Step2",       "Level3Step3",       "Level3Step4",  "Level3Step5",  "Level4Step1",
          "Level4Step2",       "Level4Step3",       "Level5Step1",       "Level5Step2",  "Level6Step1",  "Level7Step1",
          "Level7Step2",       "Level9Step1",       "Level10BeginStep1", "Level12Step1", "Level12Step2", "Level13Step1",
          "Level13Step2",      "Level15Step1",      "Level15Step2",      "Level16Step1", "Level18Step1", "Level18Step2",
          "Level20BeginStep1", "Level23BeginStep1", "Level25Step1",      "Level25Step2", "Level31Step1", "Level61Step1",
          "Level76Step1"})
        p.push_back(std::string("Prefabs/PlayScene/Help/") + help);
    return p;
}

// Every border piece name the board's rules can produce, by trying all 256 ways the eight
// neighbours of a floor cell can be floor or not.
std::map<std::string, std::set<std::string>> AllBorderNames() {
    // Sets fold the many masks that lead to the same name into one entry.
    std::map<std::string, std::set<std::string>> out;
    for (int mask = 0; mask < 256; ++mask) {
        auto is = [&](int bit) { return (mask >> bit) & 1; };
        // Bits 0 to 3 are the four sides and bits 4 to 7 the diagonals. A set bit means that the
        // neighbour is floor.
        bool t = is(0), b = is(1), l = is(2), r = is(3), tl = is(4), tr = is(5), bl = is(6), br = is(7);
        // A border is drawn only on a side without floor. Each end is then chosen in order: floor
        // on the diagonal gives a bevel, else floor beside the cell continues the line, else it is
        // a corner. Mask 0 gives top_left_corner_right_corner, and floor only at left and right
        // gives top_top_top.
        if (!t)
            out["Top"].insert(std::string("top_") +
                              (tl  ? "left_bevel_"
                               : l ? "top_"
                                   : "left_corner_") +
                              (tr  ? "right_bevel"
                               : r ? "top"
                                   : "right_corner"));
        if (!b)
            out["Bottom"].insert(std::string("bottom_") +
                                 (bl  ? "left_bevel_"
                                  : l ? "bottom_"
                                      : "left_corner_") +
                                 (br  ? "right_bevel"
                                  : r ? "bottom"
                                      : "right_corner"));
        // The upright sides are named from top to bottom, so their ends look at the cells above
        // and below instead of left and right.
        if (!l)
            out["Left"].insert(std::string("left_") +
                               (tl  ? "top_bevel_"
                                : t ? "left_"
                                    : "top_corner_") +
                               (bl  ? "bottom_bevel"
                                : b ? "left"
                                    : "bottom_corner"));
        if (!r)
            out["Right"].insert(std::string("right_") +
                                (tr  ? "top_bevel_"
                                 : t ? "right_"
                                     : "top_corner_") +
                                (br  ? "bottom_bevel"
                                 : b ? "right"
                                     : "bottom_corner"));
    }
    return out;
}

// Every picture path a template names: its sprite, its components' particle images, its children.
void CollectImages(const json& node, std::set<std::string>& out) {
    // The type is tested first, since a sprite need not be an object with an image, and a template
    // without a picture is not an error here.
    if (node.contains("sprite") && node["sprite"].is_object() && node["sprite"].contains("image"))
        out.insert(node["sprite"]["image"].get<std::string>());
    if (node.contains("components"))
        for (const auto& c : node["components"])
            if (c.contains("image")) out.insert(c["image"].get<std::string>());
    // Children may have children of their own, so the same set is handed down and pictures used
    // repeatedly end up in it once.
    if (node.contains("children"))
        for (const auto& child : node["children"]) CollectImages(child, out);
}

// ok stays false when any step of loading fails, and the sizes and the count then stay 0.
struct Raster {
    bool ok = false;
    int w = 0, h = 0;
    int inked = 0;  // pixels with some opacity
};

Raster RasteriseSvg(const std::string& full, int size) {
    Raster r;
    SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb");
    if (!rw) return r;
    // Fits the drawing into a square of the given size and keeps its proportions, so a wide
    // picture comes back with less height than width.
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, size, size);
    // The loader does not close the stream, so it is closed here, before the result is tested, on
    // success and failure alike.
    SDL_RWclose(rw);
    if (!s) return r;
    // This format puts the bytes in the order red, green, blue, alpha on every machine, which the
    // pixel loop relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return r;
    r.ok = true;
    r.w = rgba->w;
    r.h = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, which counts bytes and may be larger than four times the
        // width.
        const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        // Offset 3 is the alpha byte. Values up to 8 of 255 are not counted, so a nearly invisible
        // haze does not pass for a drawing.
        for (int x = 0; x < rgba->w; ++x) r.inked += row[x * 4 + 3] > 8;
    }
    SDL_FreeSurface(rgba);
    return r;
}

// A picture path resolves like the engine resolves it: .svg first, then .png.
std::string PictureFile(const std::string& image) {
    for (const char* ext : {".svg", ".png"})
        if (Resources::Exists(image + ext)) return Resources::FullPath(image + ext);
    // Callers have to test for the empty text, which means that neither file exists.
    return "";
}

// Cake numbers the shipped levels use ("cake" property of each level map, in either Tiled form).
std::set<int> LevelCakes() {
    std::set<int> cakes;
    std::string dir = Resources::FullPath("Levels");
    // Without the folder the iterator below would throw. An empty set is enough, as the caller
    // adds cakes of its own.
    if (!fs::is_directory(dir)) return cakes;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".json") continue;
        auto text = Resources::LoadText("Levels/" + e.path().filename().string());
        // An unreadable file becomes an empty text, which fails to parse and is skipped by the
        // next line.
        json j = json::parse(text.value_or(""), nullptr, false);
        if (j.is_discarded() || !j.contains("properties")) continue;
        // Stays null when the map names no cake, so neither check at the end adds a number.
        json value;
        const auto& props = j["properties"];
        // Tiled writes properties either as a list of objects with name and value or as one object
        // keyed by name.
        if (props.is_array()) {
            for (const auto& p : props)
                if (p.value("name", "") == "cake") value = p["value"];
        } else if (props.is_object() && props.contains("cake")) {
            value = props["cake"];
        }
        if (value.is_number_integer()) cakes.insert(value.get<int>());
        // The number may also be stored as text. atoi gives 0 for text that does not start with a
        // number, which would then ask for pictures of a cake 0.
        if (value.is_string()) cakes.insert(std::atoi(value.get<std::string>().c_str()));
    }
    return cakes;
}

class Assets : public ::testing::Test {
protected:
    // No subsystem is started, since reading WAV files and drawing to surfaces need no screen or
    // sound device.
    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(0), 0); }
    static void TearDownTestSuite() { SDL_Quit(); }
};

TEST_F(Assets, EveryCatalogueTemplateExistsAndParses) {
    // Holds both lists without repeats, so the size check below fails as soon as the game asks for
    // a path that the written list lacks. Catalogue entries ending in a slash are left out,
    // because they name a folder and not a template.
    std::set<std::string> paths;
    for (const auto& p : SpecCatalogue()) paths.insert(p);
    // and whatever the game's own catalogue asks for, so the two can never drift apart
    for (const auto& p : Configure::CataloguePaths())
        if (!p.empty() && p.back() != '/') paths.insert(p);
    // the game asks for nothing beyond the rules' list
    EXPECT_EQ(paths.size(), SpecCatalogue().size());
    for (const auto& p : paths) {
        auto t = LoadTemplate(p);
        // Does not stop at the first failure, so one run lists every missing template.
        EXPECT_TRUE(t.has_value()) << "missing or broken template: " << p;
    }
}

TEST_F(Assets, EveryComputableBorderPieceExists) {
    auto names = AllBorderNames();
    const std::map<std::string, std::string> folders = {{"Top", Configure::TileBorderTop()},
                                                        {"Bottom", Configure::TileBorderBottom()},
                                                        {"Left", Configure::TileBorderLeft()},
                                                        {"Right", Configure::TileBorderRight()}};
    ASSERT_EQ(names.size(), 4u);
    for (const auto& [side, set] : names) {
        // Three choices at each of two ends make 3 × 3 = 9 names per side. Another number means
        // that the naming rule above has changed.
        EXPECT_EQ(set.size(), 9u) << side;
        for (const auto& n : set) {
            // Folder and piece name are joined with nothing between them, so the folder text must
            // bring its own slash.
            auto t = LoadTemplate(folders.at(side) + n);
            ASSERT_TRUE(t.has_value()) << folders.at(side) + n;
            // Indexing a missing key here adds a null value, so a template without a sprite fails
            // the comparison instead of crashing.
            EXPECT_EQ((*t)["sprite"]["layer"], "Border") << n;
        }
    }
    // the two names the board's own examples give
    EXPECT_TRUE(names["Top"].count("top_top_top"));
    EXPECT_TRUE(names["Right"].count("right_top_corner_bottom_corner"));
}

TEST_F(Assets, PlainFishCarrySixColourChildrenAndOtherPiecesNone) {
    for (int c = 1; c <= 6; ++c) {
        std::string path = Configure::CookiePrefab(c);
        auto t = LoadTemplate(path);
        ASSERT_TRUE(t.has_value()) << path;
        ASSERT_TRUE((*t).contains("sprite"));
        // A missing flag counts as enabled, so the template has to say false outright.
        EXPECT_EQ((*t)["sprite"].value("enabled", true), false) << path << ": the root draws nothing itself";
        EXPECT_FALSE((*t)["sprite"].value("image", "").empty()) << path << ": icons read the root's picture";
        const auto& kids = (*t)["children"];
        // Stops the test here, because the loop below indexes six children.
        ASSERT_EQ(kids.size(), 6u) << path;
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(kids[k]["name"], kColours[k]) << path;
            // Only the child of the fish's own colour may be active: for c = 3 that is child 2,
            // orange. A missing flag counts as active, so the other five must be switched off in
            // the template.
            EXPECT_EQ(kids[k].value("active", true), k == c - 1) << path << " child " << k;
            ASSERT_TRUE(kids[k].contains("components"));
            bool skeleton = false;
            // One matching component among several is enough.
            for (const auto& comp : kids[k]["components"]) skeleton |= comp["type"] == "SkeletonAnimation";
            EXPECT_TRUE(skeleton) << path << " child " << k;
        }
    }
    // every other piece template: a picture of its own and no children (a piece has none or six)
    for (const char* dir : {"Prefabs/Fish", "Prefabs/Items"}) {
        for (const auto& e : fs::directory_iterator(Resources::FullPath(dir))) {
            // The ending is cut off because LoadTemplate adds .json again, so these folders may
            // hold nothing but templates.
            std::string path = std::string(dir) + "/" + e.path().stem().string();
            auto t = LoadTemplate(path);
            ASSERT_TRUE(t.has_value()) << path;
            size_t kids = t->contains("children") ? (*t)["children"].size() : 0;
            // One to five children are refused. The plain fish lie in the same folder and pass
            // through the second half of the condition.
            EXPECT_TRUE(kids == 0 || kids >= 6) << path;
            if (kids == 0) {
                EXPECT_TRUE(t->contains("sprite")) << path;
            }
        }
    }
}

TEST_F(Assets, TemplatesUseKnownLayersAndComponents) {
    std::vector<fs::path> files;
    for (const char* dir : {"Prefabs", "Effects", "StripeAnim"})
        for (const auto& e : fs::recursive_directory_iterator(Resources::FullPath(dir)))
            if (e.path().extension() == ".json") files.push_back(e.path());
    // Empty folders would let the loop below pass without checking anything, so a minimum number
    // of files is required.
    ASSERT_GT(files.size(), 150u);
    // A std::function is used because the walk calls itself for each child, which an unnamed
    // lambda cannot do on its own.
    std::function<void(const json&, const std::string&)> walk = [&](const json& n, const std::string& where) {
        if (n.contains("sprite")) {
            // A sprite without a layer counts as Default, which is in the set.
            EXPECT_TRUE(kLayers.count(n["sprite"].value("layer", "Default"))) << where;
        }
        if (n.contains("components")) {
            for (const auto& c : n["components"]) {
                // A component without a type gives an empty text, which is not in the set and so
                // fails.
                EXPECT_TRUE(kComponentTypes.count(c.value("type", ""))) << where << ": " << c.dump();
                if (c.contains("layer")) {
                    EXPECT_TRUE(kLayers.count(c["layer"].get<std::string>())) << where;
                }
            }
        }
        if (n.contains("children")) {
            for (const auto& k : n["children"]) walk(k, where);
        }
    };
    for (const auto& f : files) {
        // The walk yields full paths while LoadText takes paths below the data root, hence the
        // conversion.
        auto text = Resources::LoadText(fs::relative(f, Resources::Root()).string());
        ASSERT_TRUE(text.has_value()) << f;
        json j = json::parse(*text, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << f;
        walk(j, f.string());
    }
}

TEST_F(Assets, EveryReferencedPictureExistsAndDraws) {
    std::set<std::string> images;
    for (const char* dir : {"Prefabs", "Effects", "StripeAnim"})
        for (const auto& e : fs::recursive_directory_iterator(Resources::FullPath(dir)))
            if (e.path().extension() == ".json") {
                auto j = json::parse(*Resources::LoadText(fs::relative(e.path(), Resources::Root()).string()));
                CollectImages(j, images);
            }
    // the HUD and popups show the cake of a level in four stages
    std::set<int> cakes = LevelCakes();
    // Cakes 1 to 10 are checked even if no level uses them. The set keeps a number found in both
    // places from counting twice.
    for (int n = 1; n <= 10; ++n) cakes.insert(n);
    // Each number stands for four pictures, for example cake_3_1 to cake_3_4.
    for (int n : cakes)
        for (int s = 1; s <= 4; ++s) images.insert(Configure::Cake(Format("cake_%d_%d", n, s)));
    ASSERT_GT(images.size(), 150u);
    for (const auto& image : images) {
        std::string file = PictureFile(image);
        // Stops at the first missing picture, as an empty path cannot be drawn.
        ASSERT_FALSE(file.empty()) << "no picture for " << image;
        // Only SVGs are drawn here, and a PNG just has to exist. The length is tested first so
        // that the subtraction cannot wrap around.
        if (file.size() > 4 && file.substr(file.size() - 4) == ".svg") {
            Raster r = RasteriseSvg(file, 64);
            ASSERT_TRUE(r.ok) << image << ": " << IMG_GetError();
            // A drawing can load without an error and still leave every pixel clear.
            EXPECT_GT(r.inked, 0) << image << " draws nothing";
        }
    }
}

TEST_F(Assets, EverySvgUnderDataRasterisesAndKeepsToWhatNanosvgDraws) {
    int count = 0;
    // Covers the whole data root, so SVGs that no template names are checked too.
    for (const auto& e : fs::recursive_directory_iterator(Resources::Root())) {
        if (e.path().extension() != ".svg") continue;
        ++count;
        std::string rel = fs::relative(e.path(), Resources::Root()).string();
        auto text = Resources::LoadText(rel);
        ASSERT_TRUE(text.has_value()) << rel;
        // features nanosvg gets wrong: they would draw differently in the game than in an editor
        for (const char* bad : {"<text", "<use", "clipPath", "gradientTransform", "rgba(", "hsl("})
            EXPECT_EQ(text->find(bad), std::string::npos) << rel << " uses " << bad;
        Raster r = RasteriseSvg(e.path().string(), 48);
        ASSERT_TRUE(r.ok) << rel;
        EXPECT_GT(r.inked, 0) << rel << " draws nothing";
    }
    // Guards against a wrong root, where the loop would find little or nothing and still pass.
    EXPECT_GT(count, 300);
}

TEST_F(Assets, PieceArtIsSquareAndFillsItsCell) {
    // pieces are drawn at one size: a square picture whose drawing covers a good part of it
    for (int c = 1; c <= 6; ++c) {
        std::string colour = kColours[c - 1];
        for (const char* suffix : {"", "_column_breaker", "_row_breaker", "_bomb_breaker", "_x_breaker"}) {
            std::string image = "Art/Fish/" + colour + suffix;
            Raster r = RasteriseSvg(PictureFile(image), 64);
            // A missing picture gives an empty path, which cannot be opened, so it is reported
            // here under its name.
            ASSERT_TRUE(r.ok) << image;
            // Since the loader keeps proportions, unequal sides mean that the drawing itself is
            // not square.
            EXPECT_EQ(r.w, r.h) << image;
            // At 64 × 64 more than 1024 of the 4096 pixels must be inked.
            EXPECT_GT(r.inked, r.w * r.h / 4) << image << " is too small in its cell";
        }
    }
}

// ---- sounds ------------------------------------------------------------------------------------

const std::vector<std::string>& kClips = test::kShippedClips;

struct Clip {
    SDL_AudioSpec spec{};
    std::vector<int16_t> samples;
};

// Returns nullopt when SDL cannot read the file, and SDL_GetError then holds the reason that the
// tests print.
std::optional<Clip> LoadClip(const std::string& name) {
    std::string full = Resources::FullPath("Sounds/" + name + ".wav");
    Clip c;
    Uint8* data = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(full.c_str(), &c.spec, &data, &len)) return std::nullopt;
    // len counts bytes and a sample takes two, hence the halving. The samples are copied because
    // the buffer is released on the next line.
    c.samples.assign(reinterpret_cast<int16_t*>(data), reinterpret_cast<int16_t*>(data) + len / 2);
    SDL_FreeWAV(data);
    return c;
}

int Peak(const std::vector<int16_t>& s) {
    int p = 0;
    // Widened to int first, because the lowest sample, −32768, has no positive partner in 16 bits.
    for (int16_t v : s) p = std::max(p, std::abs(static_cast<int>(v)));
    return p;
}

TEST_F(Assets, EveryClipIsShortMonoAndNormalisedBelowClipping) {
    // Pins the length of the shared list, so a clip cannot drop out of it, and out of this test,
    // unnoticed.
    ASSERT_EQ(kClips.size(), 46u);
    // 10^(−1/20) is about 0.891, which puts the limit at 29203. The 2 added to it leaves room for
    // rounding.
    const int ceiling = static_cast<int>(32767 * std::pow(10.0, -1.0 / 20.0)) + 2;  // -1 dBFS
    for (const auto& name : kClips) {
        auto clip = LoadClip(name);
        ASSERT_TRUE(clip.has_value()) << name << ": " << SDL_GetError();
        EXPECT_EQ(clip->spec.format, AUDIO_S16LSB) << name;
        EXPECT_EQ(clip->spec.channels, 1) << name;
        EXPECT_EQ(clip->spec.freq, 22050) << name;
        // This holds only for one channel at 22050 Hz, which the checks just above cover. The
        // limits of 0.05 and 1.5 seconds are about 1100 and 33075 samples.
        double seconds = clip->samples.size() / 22050.0;
        EXPECT_GE(seconds, 0.05) << name;
        EXPECT_LE(seconds, 1.5) << name;
        int peak = Peak(clip->samples);
        EXPECT_LE(peak, ceiling) << name << " is louder than -1 dBFS";
        // The loudest sample must pass 8191, a quarter of full scale.
        EXPECT_GT(peak, 32767 / 4) << name << " is nearly silent";
        // soft edges: no click at either end
        EXPECT_LT(std::abs(clip->samples.front()), 600) << name;
        // 600 is under 2 percent of full scale, so a clip starts and ends close to silence.
        EXPECT_LT(std::abs(clip->samples.back()), 600) << name;
    }
}

TEST_F(Assets, MusicLoopIsLongGentleAndSeamless) {
    auto clip = LoadClip("music_loop");
    ASSERT_TRUE(clip.has_value()) << SDL_GetError();
    const auto& s = clip->samples;
    double seconds = s.size() / 22050.0;
    EXPECT_GE(seconds, 20.0);
    EXPECT_LE(seconds, 30.0);
    // The loop only has to stay below full scale, a looser limit than the one for the short clips.
    EXPECT_LT(Peak(s), 32767);
    // the step from the last sample back to the first is no bigger than steps inside the loop
    int maxStep = 0;
    // The difference of two samples is computed as int, so even a jump across the full range does
    // not overflow.
    for (size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::abs(s[i] - s[i - 1]));
    // The join is held to half the largest step: if that is 2000, first and last sample may differ
    // by at most 1000.
    EXPECT_LE(std::abs(s.front() - s.back()), maxStep / 2);
}

}  // namespace
}  // namespace pondara
