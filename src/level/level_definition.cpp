/*
 * Turns the JSON text of a Tiled map into a LevelDefinition, and converts between tile names and
 * the enums of the board. ParseLevelDocument drives the reading: it clears the output, then reads
 * the size, the tileset, the layers and last the properties. The order matters, since the layers
 * need the cell count from the size and the id-to-name map from the tileset. The readers report a
 * problem by throwing Failure, which ParseLevelDocument turns into its error text and a false
 * result. A layer cell goes from tile number to tile id, to image name, to enum value.
 */
#include "level/level_definition.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <climits>
#include <optional>

#include "platform/json_limits.h"
#include "platform/log.h"

namespace pondara {

using nlohmann::json;

// Needed before a parse because the readers append to the lists and set the optional numbers and
// target slots just when the document has them; leftovers from an earlier level would otherwise
// show through. Size, moves, star scores, cake and target text are left alone, since a successful
// parse assigns them.
void LevelDefinition::Clear() {
    tileLayerData.clear();
    waffleLayerData.clear();
    itemLayerData.clear();
    cageLayerData.clear();
    usingCookies.clear();
    usingColors.clear();
    cookieWeight.clear();
    usingGingerbreads.clear();
    gingerbreadWeight.clear();
    gingerbreadMarkers.clear();
    collectibleCollectColumnMarkers.clear();
    collectibleCollectNodeMarkers.clear();
    collectibleGenerateMarkers.clear();
    maxGingerbread = 0;
    for (int k = 1; k <= 4; ++k) SetTarget(k, TARGET_TYPE::NONE, 0, 0);
    collectibleMaxOnBoard = 0;
    marshmallowMoreThanTarget = 0;
}

// Slots count from 1 to 4, not from 0; another k reads as an empty target here and as 0 in the two
// getters below.
TARGET_TYPE LevelDefinition::TargetType(int k) const {
    switch (k) {
        case 1: return target1Type;
        case 2: return target2Type;
        case 3: return target3Type;
        case 4: return target4Type;
    }
    return TARGET_TYPE::NONE;
}
int32_t LevelDefinition::TargetAmount(int k) const {
    switch (k) {
        case 1: return target1Amount;
        case 2: return target2Amount;
        case 3: return target3Amount;
        case 4: return target4Amount;
    }
    return 0;
}
int32_t LevelDefinition::TargetColor(int k) const {
    switch (k) {
        case 1: return target1Color;
        case 2: return target2Color;
        case 3: return target3Color;
        case 4: return target4Color;
    }
    return 0;
}
// A k outside 1 to 4 changes nothing, so a zero-based loop must pass k + 1, as ReadProperties
// does.
void LevelDefinition::SetTarget(int k, TARGET_TYPE type, int32_t amount, int32_t color) {
    switch (k) {
        case 1:
            target1Type = type;
            target1Amount = amount;
            target1Color = color;
            break;
        case 2:
            target2Type = type;
            target2Amount = amount;
            target2Color = color;
            break;
        case 3:
            target3Type = type;
            target3Amount = amount;
            target3Color = color;
            break;
        case 4:
            target4Type = type;
            target4Amount = amount;
            target4Color = color;
            break;
    }
}

// ---- tile names -----------------------------------------------------------------------------

TILE_TYPE TileTypeFromName(std::string_view name) {
    if (name == "none_tile") return TILE_TYPE::NONE;
    if (name == "pass_through_tile") return TILE_TYPE::PASS_THROUGH;
    if (name == "light_tile") return TILE_TYPE::LIGHT_TILE;
    if (name == "dark_tile") return TILE_TYPE::DARD_TILE;
    return TILE_TYPE::NONE;
}
WAFFLE_TYPE WaffleTypeFromName(std::string_view name) {
    if (name == "waffle_1") return WAFFLE_TYPE::WAFFLE_1;
    if (name == "waffle_2") return WAFFLE_TYPE::WAFFLE_2;
    if (name == "waffle_3") return WAFFLE_TYPE::WAFFLE_3;
    return WAFFLE_TYPE::NONE;
}
CAGE_TYPE CageTypeFromName(std::string_view name) { return name == "cage_1" ? CAGE_TYPE::CAGE_1 : CAGE_TYPE::NONE; }

namespace {
// The 73 item names by ITEM_TYPE number ("" for NONE).
const std::vector<std::string>& ItemNameTable() {
    static const std::vector<std::string> table = [] {
        std::vector<std::string> t(kItemTypeCount);
        t[1] = "random_item";
        t[2] = "rainbow";
        for (int c = 1; c <= 6; ++c) {
            std::string colour = kColorNames[c];
            // Plain pieces and three of their breakers take four numbers per colour: colour 1 has
            // 3 to 6, colour 2 has 7 to 10, colour 6 has 23 to 26. The other families are runs of
            // six indexed by colour, such as the x breakers at 48 to 53.
            int base = 3 + 4 * (c - 1);
            t[base] = colour;
            t[base + 1] = colour + "_column_breaker";
            t[base + 2] = colour + "_row_breaker";
            t[base + 3] = colour + "_bomb_breaker";
            t[47 + c] = colour + "_x_breaker";
            t[28 + c] = colour + "_gingerbread";
            t[41 + c] = colour + "_rock_candy";
            t[34 + c] = "chocolate_" + std::to_string(c);
        }
        // 27, 28 and 41 fill the gaps between the families and the collectibles take 54 to 73, so
        // kItemTypeCount has to be at least 74 for these writes to stay inside the table.
        t[27] = "marshmallow";
        t[28] = "generic_gingerbread";
        t[41] = "generic_rock_candy";
        for (int n = 1; n <= 20; ++n) t[53 + n] = "collectible_" + std::to_string(n);
        return t;
    }();
    return table;
}
}  // namespace

ITEM_TYPE ItemTypeFromName(std::string_view name) {
    if (name.empty()) return ITEM_TYPE::NONE;
    const auto& table = ItemNameTable();
    // A linear search whose index is the enum number. It starts at 1 because entry 0 is the empty
    // name of NONE.
    for (size_t i = 1; i < table.size(); ++i)
        if (table[i] == name) return static_cast<ITEM_TYPE>(static_cast<int32_t>(i));
    return ITEM_TYPE::NONE;
}

std::string TileNameOf(TILE_TYPE t) {
    switch (t) {
        case TILE_TYPE::NONE: return "none_tile";
        case TILE_TYPE::PASS_THROUGH: return "pass_through_tile";
        case TILE_TYPE::LIGHT_TILE: return "light_tile";
        case TILE_TYPE::DARD_TILE: return "dark_tile";
    }
    return "";
}
std::string WaffleNameOf(WAFFLE_TYPE t) {
    int v = static_cast<int>(t);
    return (v >= 1 && v <= 3) ? "waffle_" + std::to_string(v) : "";
}
std::string CageNameOf(CAGE_TYPE t) { return t == CAGE_TYPE::CAGE_1 ? "cage_1" : ""; }
std::string ItemNameOf(ITEM_TYPE t) {
    int v = ToInt(t);
    return (v >= 0 && v < kItemTypeCount) ? ItemNameTable()[static_cast<size_t>(v)] : "";
}

// Gives 81 names: 13 fixed ones, 7 for each of six colours, 6 chocolates and 20 collectibles. They
// are the same names that the FromName converters recognise, so a new piece must be added in both
// places.
const std::vector<std::string>& StandardTileNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"none_tile",         "pass_through_tile", "light_tile",  "dark_tile",
                                      "waffle_1",          "waffle_2",          "waffle_3",    "cage_1",
                                      "random_item",       "rainbow",           "marshmallow", "generic_gingerbread",
                                      "generic_rock_candy"};
        for (int c = 1; c <= 6; ++c) {
            std::string colour = kColorNames[c];
            for (const char* suffix :
                 {"", "_column_breaker", "_row_breaker", "_bomb_breaker", "_x_breaker", "_gingerbread", "_rock_candy"})
                n.push_back(colour + suffix);
        }
        for (int k = 1; k <= 6; ++k) n.push_back("chocolate_" + std::to_string(k));
        for (int k = 1; k <= 20; ++k) n.push_back("collectible_" + std::to_string(k));
        return n;
    }();
    return names;
}

// The range check comes before the cast so that a number from a file can't become an enum value
// outside 1 to 13; 0, 14 and negatives give NONE.
TARGET_TYPE DataToTargetType(int32_t data) {
    return (data >= 1 && data <= 13) ? static_cast<TARGET_TYPE>(data) : TARGET_TYPE::NONE;
}

// Cuts at the last slash and then at the first dot of what remains: "../img/waffle_2.min.png"
// gives "waffle_2". Dots in folder names do no harm because the folders are gone by then.
std::string ImageBaseName(std::string_view path) {
    auto slash = path.find_last_of('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    auto dot = file.find('.');
    return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

// ---- the document reader ----------------------------------------------------------------------

namespace {

// Thrown by the readers below to leave from any depth; ParseLevelDocument catches it and hands the
// message to its caller.
struct Failure {
    std::string message;
};

// Strips spaces and tabs but not line breaks, so ParseDecimal still refuses a number followed by a
// newline. The result is a view into the caller's text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A decimal 32-bit integer, optionally signed, nothing else (spaces around are allowed: designers
// type "1, 1, 0").
std::optional<int32_t> ParseDecimal(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: the error code catches text without digits and values beyond 32 bits,
    // such as 3000000000, while the end pointer catches trailing characters, as in "12a" or "1.5".
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string Shorten(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

// A value's text form, as the integer conversions read it.
std::string TextForm(const json& v) {
    // A JSON string gives its content without quotes, so 25 and "25" read alike. Other kinds are
    // dumped: 25.0 stays "25.0" and true becomes "true", both of which ParseDecimal refuses. The
    // replace handler keeps dump from throwing on invalid UTF-8.
    if (v.is_string()) return v.get<std::string>();
    return v.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Keeps empty parts: "" gives one empty part, "1,,2" three and "1," two. ReadProperties relies on
// this to recognise an empty target slot. The views point into text, which must outlive them.
std::vector<std::string_view> SplitCommas(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return parts;
}

// The level properties, from either form Tiled writes.
class Properties {
public:
    // Accepts an object of name to value or an array of entries, and indexes either by name
    // without copying the values. When the array form repeats a name, emplace keeps the first.
    explicit Properties(const json& doc) {
        auto it = doc.find("properties");
        if (it == doc.end()) throw Failure{"missing \"properties\""};
        if (it->is_object()) {
            for (auto p = it->begin(); p != it->end(); ++p) values_[p.key()] = &p.value();
        } else if (it->is_array()) {
            // Current Tiled: [{"name", "type", "value"}, ...].
            size_t index = 0;
            for (const auto& p : *it) {
                if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("value"))
                    throw Failure{Format("property %zu is not an object with \"name\" and \"value\"", index)};
                values_.emplace(p["name"].get<std::string>(), &p["value"]);
                ++index;
            }
        } else {
            throw Failure{"\"properties\" must be an object or an array"};
        }
    }

    const json* Find(const char* name) const {
        auto it = values_.find(name);
        return it == values_.end() ? nullptr : it->second;
    }
    const json& Require(const char* name) const {
        const json* v = Find(name);
        if (!v) throw Failure{Format("missing property \"%s\"", name)};
        return *v;
    }
    std::string RequireText(const char* name) const {
        const json& v = Require(name);
        if (!v.is_string()) throw Failure{Format("property \"%s\" must be text", name)};
        return v.get<std::string>();
    }
    std::optional<std::string> OptionalText(const char* name) const {
        const json* v = Find(name);
        if (!v) return std::nullopt;
        if (!v->is_string()) throw Failure{Format("property \"%s\" must be text", name)};
        return v->get<std::string>();
    }
    int32_t NumberOf(const char* name, const json& v) const {
        auto parsed = ParseDecimal(TextForm(v));
        if (!parsed)
            throw Failure{
                Format("property \"%s\" is not a decimal integer: \"%s\"", name, Shorten(TextForm(v)).c_str())};
        return *parsed;
    }
    int32_t RequireNumber(const char* name) const { return NumberOf(name, Require(name)); }
    // Absent or empty: nothing.
    std::optional<int32_t> OptionalNumber(const char* name) const {
        // A string of spaces counts as absent too. Anything else goes to NumberOf, so a value like
        // "abc" or a JSON null still fails the level.
        const json* v = Find(name);
        if (!v || TextForm(*v).empty() || (v->is_string() && Trim(v->get_ref<const std::string&>()).empty()))
            return std::nullopt;
        return NumberOf(name, *v);
    }
    // With skipEmpty false an empty entry fails in ParseDecimal, which keeps positions meaningful
    // for lists matched by index. With skipEmpty true, "3,,5," gives 3 and 5, and an empty text
    // gives an empty list.
    std::vector<int32_t> IntegerList(const char* name, const std::string& text, bool skipEmpty) const {
        std::vector<int32_t> out;
        for (auto part : SplitCommas(text)) {
            if (skipEmpty && Trim(part).empty()) continue;
            auto v = ParseDecimal(part);
            if (!v)
                throw Failure{Format("property \"%s\" has an entry that is not a decimal integer: \"%s\"", name,
                                     Shorten(std::string(part)).c_str())};
            out.push_back(*v);
        }
        return out;
    }
    // Marker lists: optional text, empty entries skipped.
    void Markers(const char* name, std::vector<int32_t>& into) const {
        if (auto text = OptionalText(name))
            for (int32_t v : IntegerList(name, *text, true)) into.push_back(v);
    }

private:
    // Points into the document given to the constructor, which must stay alive and unchanged while
    // this object is in use.
    std::map<std::string, const json*> values_;
};

// Takes a JSON number or numeric text. The bounds keep both sides positive, so the cell count in
// ReadLayers is above zero and at most kMaxLevelSide squared.
int32_t ReadSize(const json& doc, const char* key) {
    auto it = doc.find(key);
    if (it == doc.end()) throw Failure{Format("missing \"%s\"", key)};
    if (!it->is_number() && !it->is_string()) throw Failure{Format("\"%s\" must be a number", key)};
    auto v = ParseDecimal(TextForm(*it));
    if (!v) throw Failure{Format("\"%s\" is not a decimal integer: \"%s\"", key, Shorten(TextForm(*it)).c_str())};
    if (*v < 1 || *v > kMaxLevelSide)
        throw Failure{Format("\"%s\" is %d; it must be between 1 and %d", key, *v, kMaxLevelSide)};
    return *v;
}

void ReadTileset(const json& doc, TileNames& names, std::vector<std::string>* warnings) {
    auto it = doc.find("tilesets");
    if (it == doc.end()) throw Failure{"missing \"tilesets\""};
    if (!it->is_array() || it->empty()) throw Failure{"\"tilesets\" must be a non-empty array"};
    const json& set = (*it)[0];
    if (!set.is_object()) throw Failure{"tilesets[0] must be an object"};
    // Tested before the general search for "tiles" so that an external tileset gets advice on how
    // to embed it instead of a plain "missing" message.
    if (set.contains("source") && !set.contains("tiles")) {
        std::string source = set["source"].is_string() ? set["source"].get<std::string>() : "?";
        throw Failure{
            Format("the tileset is an external reference (\"%s\"); embed it in the map "
                   "(Tiled: Map > Embed Tilesets) and save again",
                   Shorten(source).c_str())};
    }
    // ReadLayer finds a tile by its number minus 1, which fits a first number of 1 and no other. A
    // missing "firstgid" is accepted and treated as 1.
    if (set.contains("firstgid")) {
        auto first = ParseDecimal(TextForm(set["firstgid"]));
        if (!first || *first != 1) throw Failure{"tilesets[0] must have \"firstgid\" 1"};
    }
    auto tiles = set.find("tiles");
    if (tiles == set.end()) {
        if (set.contains("image"))
            throw Failure{"the tileset is a single image; it must be a collection of images, one per tile"};
        throw Failure{"missing \"tilesets\"[0].\"tiles\""};
    }
    // Checks one tile and enters its id with the bare image name. The map may already hold entries
    // from documents read before, which is why emplace can meet a known id.
    auto enter = [&](const std::string& id, const json& tile) {
        if (!tile.is_object()) throw Failure{Format("tile %s must be an object", Shorten(id).c_str())};
        auto image = tile.find("image");
        if (image == tile.end() || !image->is_string())
            throw Failure{Format("tile %s has no \"image\" text", Shorten(id).c_str())};
        std::string base = ImageBaseName(image->get_ref<const std::string&>());
        auto [at, added] = names.emplace(id, base);
        // The first name entered for an id stays; a map numbering its tileset otherwise would
        // silently show other pieces, so say so.
        if (!added && at->second != base && warnings)
            warnings->push_back(Format("tile %s is \"%s\" here but \"%s\" in the tileset read first; \"%s\" is used",
                                       Shorten(id).c_str(), Shorten(base).c_str(), at->second.c_str(),
                                       at->second.c_str()));
    };
    if (tiles->is_object()) {
        // Keys are used as written, so they need the plain decimal form, like "7", that ReadLayer
        // looks up.
        for (auto t = tiles->begin(); t != tiles->end(); ++t) enter(t.key(), t.value());
    } else if (tiles->is_array()) {
        // Current Tiled: [{"id", "image", ...}, ...] (ids may be sparse).
        for (const auto& tile : *tiles) {
            if (!tile.is_object() || !tile.contains("id")) throw Failure{"a tile in \"tiles\" has no \"id\""};
            auto id = ParseDecimal(TextForm(tile["id"]));
            if (!id || *id < 0)
                throw Failure{Format("tile id \"%s\" is not a number", Shorten(TextForm(tile["id"])).c_str())};
            // Writing the parsed number back gives one spelling per id: 7, "7" and " 07 " would
            // each be entered as "7".
            enter(std::to_string(*id), tile);
        }
    } else {
        throw Failure{"\"tilesets\"[0].\"tiles\" must be an object or an array"};
    }
}

// Fills one layer in file order, with convert mapping image names to T. The list must start empty,
// because entries are appended.
template <typename T>
void ReadLayer(const json& layer, const std::string& layerName, const TileNames& names, size_t cells,
               T (*convert)(std::string_view), std::vector<T>& into) {
    if (layer.contains("chunks"))
        throw Failure{Format("layer %s belongs to an infinite map; make the map finite", layerName.c_str())};
    auto data = layer.find("data");
    if (data == layer.end()) throw Failure{Format("layer %s has no \"data\"", layerName.c_str())};
    if (!data->is_array())
        throw Failure{
            Format("layer %s: \"data\" must be an array of numbers (Tiled: Map Properties > Tile Layer Format: CSV)",
                   layerName.c_str())};
    // An exact match is required so that the four layers end up equally long and one cell index
    // fits them all.
    if (data->size() != cells)
        throw Failure{
            Format("layer %s has %zu entries; width x height is %zu", layerName.c_str(), data->size(), cells)};
    into.reserve(cells);
    size_t index = 0;
    for (const auto& entry : *data) {
        if (!entry.is_number_integer())
            throw Failure{Format("layer %s, cell %zu: \"%s\" is not a tile number", layerName.c_str(), index,
                                 Shorten(TextForm(entry)).c_str())};
        int64_t gid = entry.is_number_unsigned()
                          ? static_cast<int64_t>(std::min<uint64_t>(entry.get<uint64_t>(), INT64_MAX))
                          : entry.get<int64_t>();
        if (gid == 0) {
            into.push_back(T{});
        } else {
            // Tiled keeps flips in the top bits of the number.
            if (gid >= 0x10000000LL && gid <= 0xFFFFFFFFLL)
                throw Failure{Format("layer %s, cell %zu: the tile is flipped or rotated; pieces can not be",
                                     layerName.c_str(), index)};
            // Tile number 5 looks up id "4". Negative numbers skip the lookup and end in the error
            // below.
            auto found = gid > 0 ? names.find(std::to_string(gid - 1)) : names.end();
            if (found == names.end())
                throw Failure{Format("layer %s, cell %zu: tile number %lld is not in the tileset", layerName.c_str(),
                                     index, static_cast<long long>(gid))};
            into.push_back(convert(found->second));
        }
        ++index;
    }
}

// Needs out.row and out.column set and the layer lists empty. Layers with other names are skipped,
// so a map may hold extra ones.
void ReadLayers(const json& doc, const TileNames& names, LevelDefinition& out) {
    auto it = doc.find("layers");
    if (it == doc.end()) throw Failure{"missing \"layers\""};
    if (!it->is_array()) throw Failure{"\"layers\" must be an array"};
    size_t cells = static_cast<size_t>(out.row) * static_cast<size_t>(out.column);
    bool seen[4] = {false, false, false, false};
    // The position here is also the case number in the switch below and the index into seen, so
    // the three must change together.
    static const char* kNames[4] = {"tile_layer", "waffle_layer", "item_layer", "cage_layer"};
    for (const auto& layer : *it) {
        if (!layer.is_object()) throw Failure{"an entry of \"layers\" is not an object"};
        auto name = layer.find("name");
        if (name == layer.end() || !name->is_string()) throw Failure{"a layer has no \"name\" text"};
        const std::string& n = name->get_ref<const std::string&>();
        int which = -1;
        for (int k = 0; k < 4; ++k)
            if (n == kNames[k]) which = k;
        if (which < 0) continue;
        // A second layer of the same name would append to a filled list and break the rule of one
        // entry per cell.
        if (seen[which]) throw Failure{Format("layer %s appears twice", n.c_str())};
        seen[which] = true;
        switch (which) {
            case 0: ReadLayer(layer, n, names, cells, &TileTypeFromName, out.tileLayerData); break;
            case 1: ReadLayer(layer, n, names, cells, &WaffleTypeFromName, out.waffleLayerData); break;
            case 2: ReadLayer(layer, n, names, cells, &ItemTypeFromName, out.itemLayerData); break;
            case 3: ReadLayer(layer, n, names, cells, &CageTypeFromName, out.cageLayerData); break;
        }
    }
    // The board reads every layer for every cell.
    for (int k = 0; k < 4; ++k)
        if (!seen[k]) throw Failure{Format("missing layer %s", kNames[k])};
}

void ReadProperties(const json& doc, LevelDefinition& out) {
    Properties props(doc);

    // Colours in play and their weights.
    std::string cookies = props.RequireText("cookies");
    std::string weightsText = props.RequireText("cookies_weight");
    auto flags = props.IntegerList("cookies", cookies, false);
    auto weights = props.IntegerList("cookies_weight", weightsText, false);
    // Extra weights are allowed and ignored; fewer would make weights[k] read past the end.
    if (weights.size() < flags.size())
        throw Failure{Format("\"cookies_weight\" has %zu entries, fewer than the %zu of \"cookies\"", weights.size(),
                             flags.size())};
    int64_t inPlayWeight = 0;
    for (size_t k = 0; k < flags.size(); ++k) {
        // Colours in play are packed: cookies "1,0,1" with weights "10,20,30" gives usingColors 1
        // and 3 and cookieWeight 10 and 30. A weight is thus found by its place in the list, not
        // by colour number. Weights of colours not in play are skipped without a range check.
        if (flags[k] != 1) continue;
        if (weights[k] < 0 || weights[k] > kMaxCookieWeight)
            throw Failure{Format("\"cookies_weight\" entry %zu is %d; weights must be 0 to %d", k + 1, weights[k],
                                 kMaxCookieWeight)};
        if (k < 6) {
            out.usingCookies.push_back(PlainCookieOfColor(static_cast<int32_t>(k) + 1));
            out.usingColors.push_back(static_cast<int32_t>(k) + 1);
            inPlayWeight += weights[k];
        }
        out.cookieWeight.push_back(weights[k]);
    }
    // Every random piece is drawn from these; with nothing to draw the board could not fill.
    if (inPlayWeight <= 0) throw Failure{"no colour in play: \"cookies\" sets no colour with a weight above 0"};

    // Gingerbreads that may be generated.
    auto gingerbread = props.OptionalText("gingerbread");
    // Both texts must be present and non-empty; with one of them missing, the lists stay empty and
    // no error is raised.
    if (gingerbread && !gingerbread->empty()) {
        auto gWeightsText = props.OptionalText("gingerbread_weight");
        if (gWeightsText && !gWeightsText->empty()) {
            auto gFlags = props.IntegerList("gingerbread", *gingerbread, false);
            auto gWeights = props.IntegerList("gingerbread_weight", *gWeightsText, false);
            if (gWeights.size() < gFlags.size())
                throw Failure{Format("\"gingerbread_weight\" has %zu entries, fewer than the %zu of \"gingerbread\"",
                                     gWeights.size(), gFlags.size())};
            for (size_t k = 0; k < gFlags.size(); ++k) {
                if (gFlags[k] != 1) continue;
                if (gWeights[k] < 0 || gWeights[k] > kMaxCookieWeight)
                    throw Failure{Format("\"gingerbread_weight\" entry %zu is %d; weights must be 0 to %d", k + 1,
                                         gWeights[k], kMaxCookieWeight)};
                // 29 is the first coloured gingerbread in the item numbers, so k from 0 to 5 gives
                // 29 to 34, in the colour order of ItemNameTable.
                if (k < 6) out.usingGingerbreads.push_back(static_cast<ITEM_TYPE>(29 + static_cast<int32_t>(k)));
                out.gingerbreadWeight.push_back(gWeights[k]);
            }
        }
    }
    if (auto v = props.OptionalNumber("gingerbread_max_on_board")) out.maxGingerbread = *v;
    props.Markers("gingerbread_generate_marker", out.gingerbreadMarkers);

    out.moves = props.RequireNumber("moves");

    static const char* kTargets[4] = {"target_1", "target_2", "target_3", "target_4"};
    for (int k = 0; k < 4; ++k) {
        std::string text = props.RequireText(kTargets[k]);
        auto parts = SplitCommas(text);
        // An empty text splits into one part, and so does a lone "0"; both leave the slot as Clear
        // set it. Past this test IntegerList returns at least two values or throws, so values[0]
        // and values[1] exist.
        if (parts.size() < 2) continue;  // an empty slot
        auto values = props.IntegerList(kTargets[k], text, false);
        // "3,20" gives type 3, amount 20 and colour 0; "3,20,2" gives colour 2. The colour is
        // taken only with exactly three entries.
        int32_t color = values.size() == 3 ? values[2] : 0;
        out.SetTarget(k + 1, DataToTargetType(values[0]), values[1], color);
    }

    out.score1Star = props.RequireNumber("score_1_star");
    out.score2Star = props.RequireNumber("score_2_star");
    out.score3Star = props.RequireNumber("score_3_star");
    out.cake = props.RequireNumber("cake");
    out.targetText = TextForm(props.Require("target_text"));

    props.Markers("collectible_collect_marker", out.collectibleCollectColumnMarkers);
    props.Markers("collectible_collect_node_marker", out.collectibleCollectNodeMarkers);
    props.Markers("collectible_generate_marker", out.collectibleGenerateMarkers);
    // When the property is absent or blank, the 0 set by Clear stands; the same holds for the
    // other optional numbers.
    if (auto v = props.OptionalNumber("collectible_max_on_board")) out.collectibleMaxOnBoard = *v;
    if (auto v = props.OptionalNumber("marshmallow_more_than_target")) out.marshmallowMoreThanTarget = *v;
}

}  // namespace

// On failure out may be partly filled and must not be used, while names keeps what it had before.
// Warnings already added stay in the list.
bool ParseLevelDocument(std::string_view text, TileNames& names, LevelDefinition& out, std::string& error,
                        std::vector<std::string>* warnings) {
    out.Clear();
    error.clear();
    if (text.size() > kMaxLevelDocumentBytes) {
        error = Format("the file is %zu bytes; a level is at most %zu", text.size(), kMaxLevelDocumentBytes);
        return false;
    }
    json doc = ParseJsonBounded<json>(text, error);
    if (doc.is_discarded()) return false;
    if (!doc.is_object()) {
        error = "the document is not a JSON object";
        return false;
    }
    // The tileset goes into a copy, so a document that fails later, in its layers or properties,
    // does not leave its ids behind in the caller's map and decide the names for the next file.
    TileNames candidate = names;
    try {
        out.column = ReadSize(doc, "width");
        out.row = ReadSize(doc, "height");
        ReadTileset(doc, candidate, warnings);
        ReadLayers(doc, candidate, out);
        ReadProperties(doc, out);
    } catch (const Failure& f) {
        error = f.message;
        return false;
    } catch (const json::exception& e) {
        // Covers errors the JSON library throws itself, where a value has a type that the readers
        // did not test for; without this catch they would escape to the caller.
        error = Format("unexpected value (%s)", Shorten(e.what()).c_str());
        return false;
    }
    names = std::move(candidate);
    return true;
}

}  // namespace pondara
