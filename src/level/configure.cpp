/*
 * Fills the live Configure component from the tuning JSON and builds the resource paths of pieces
 * and effects. Awake claims the shared instance and calls LoadTuning, which parses the file or
 * reuses the last good parse and passes the values to ApplyTuning. That walks a table of member
 * pointers, so one loop serves float, int and bool fields. A bad or absent value does not stop the
 * load: it is logged if required, and the field keeps what it held. The path functions use no
 * instance; for pieces they rest on the number ranges in enums.h.
 */
#include "level/configure.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <memory>
#include <variant>

#include "platform/engine_context.h"
#include "platform/file_io.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace pondara {

namespace {

using Field = std::variant<float Configure::*, int Configure::*, bool Configure::*>;
struct TuningField {
    const char* name;
    Field field;
};

// The identifier gives both halves: F(swapTime) is the key "swapTime" with &Configure::swapTime.
// Key and member cannot drift apart, but renaming a field also changes the key the file must use.
#define F(name) \
    TuningField { #name, &Configure::name }
const std::vector<TuningField>& TuningFields() {
    // Fields the file must supply; each one absent or mistyped adds one to the returned count. A
    // new Configure member is not read from the file until it is listed here or in OptionalFields.
    static const std::vector<TuningField> fields = {
        F(swapTime),
        F(destroyTime),
        F(dropTime),
        F(changingTime),
        F(hintDelay),
        F(scoreItem),
        F(finishedScoreItem),
        F(bonus1Star),
        F(bonus2Star),
        F(bonus3Star),
        F(package1Amount),
        F(package2Amount),
        F(beginFiveMovesLevel),
        F(beginRainbowLevel),
        F(beginBombBreakerLevel),
        F(beginFiveMovesCost1),
        F(beginFiveMovesCost2),
        F(beginRainbowCost1),
        F(beginRainbowCost2),
        F(beginBombBreakerCost1),
        F(beginBombBreakerCost2),
        F(keepPlayingCost),
        F(skipLevelCost),
        F(singleBreakerCost1),
        F(singleBreakerCost2),
        F(rowBreakerCost1),
        F(rowBreakerCost2),
        F(columnBreakerCost1),
        F(columnBreakerCost2),
        F(rainbowBreakerCost1),
        F(rainbowBreakerCost2),
        F(ovenBreakerCost1),
        F(ovenBreakerCost2),
        F(showHint),
        F(product1Price),
        F(product2Price),
        F(product3Price),
        F(product4Price),
        F(product5Price),
        F(product1Coin),
        F(product2Coin),
        F(product3Coin),
        F(product4Coin),
        F(product5Coin),
        F(watchVideoCoin),
        F(checkSwap),
    };
    return fields;
}
// Fields with a default of their own in the code; the file may override them.
const std::vector<TuningField>& OptionalFields() {
    // Left out of the file, plusMoves stays 5 and maxLevel 83 with no log line. A mistyped value
    // is logged, yet not counted as a fallback.
    static const std::vector<TuningField> fields = {F(plusMoves), F(maxLevel)};
    return fields;
}
#undef F

// Sets one field from a JSON value; false when the value has the wrong type.
bool Assign(Configure& c, const TuningField& f, const nlohmann::json& v) {
    // The alternative held by the variant picks the branch. Each branch writes the member only
    // after its checks pass, so a false result leaves the field untouched.
    if (auto p = std::get_if<float Configure::*>(&f.field)) {
        // Integers count as numbers too, so a float field may be written as 1 or 1.0.
        if (!v.is_number()) return false;
        double d = v.get<double>();
        // JSON text cannot spell NaN or infinity, but an object built in code and given to
        // ApplyTuning can hold them.
        if (!std::isfinite(d)) return false;
        c.*(*p) = static_cast<float>(d);
        return true;
    }
    if (auto p = std::get_if<int Configure::*>(&f.field)) {
        // A number with a decimal point is stored as floating point, so 5.0 is refused for an int
        // field rather than cut to 5.
        if (!v.is_number_integer()) return false;
        // Parsed non-negative integers are held as unsigned 64-bit and must be compared that way:
        // 18446744073709551615 read as int64_t would become -1 and pass a signed range test.
        if (v.is_number_unsigned()) {
            if (v.get<uint64_t>() > static_cast<uint64_t>(INT_MAX)) return false;
        } else {
            auto i = v.get<int64_t>();
            if (i < INT_MIN || i > INT_MAX) return false;
        }
        c.*(*p) = v.get<int>();
        return true;
    }
    // Two of the three alternatives were handled above, so this get cannot throw. A fourth type in
    // Field would need its own branch before it.
    auto p = std::get<bool Configure::*>(f.field);
    // Only true and false are taken; 0 and 1 are refused.
    if (!v.is_boolean()) return false;
    c.*p = v.get<bool>();
    return true;
}

}  // namespace

// The first component to wake becomes the instance and loads the tuning; a later one destroys its
// own game object without reading anything. The fallback count is dropped here, so the log is the
// only trace of missing values.
void Configure::Awake() {
    if (!instance) {
        instance = this;
        LoadTuning();
    } else if (instance != this) {
        Object::Destroy(gameObject());
    }
    Object::DontDestroyOnLoad(gameObject());
}

void Configure::OnDestroy() {
    // A duplicate removed by Awake also ends up here, and it must not clear the pointer to the
    // live instance.
    if (instance == this) instance = nullptr;
}

namespace {
// The tuning file as last read: every level reads it as it starts, and parsing it is most of
// that. Read again when its size or time changes; only a good one is kept. Every engine context
// shares it (it never changes once read). One thread, like the engine.
struct ReadTuning {
    // The path is compared along with the stamp, so a resource that resolves to another file is
    // read afresh.
    std::string file;
    FileStamp stamp;
    // Null means nothing is kept.
    std::shared_ptr<const nlohmann::json> values;
};
ReadTuning& LastTuning() {
    static ReadTuning kept;
    return kept;
}
}  // namespace

int Configure::LoadTuning() {
    std::string file = Resources::FullPath(kTuningResource);
    FileStamp stamp;
    // Taken before the text is read: if the file changes in between, the older stamp is the one
    // kept, so the next call sees a difference and reads again.
    bool stamped = ReadFileStamp(file, stamp);
    ReadTuning& kept = LastTuning();
    // Even on a hit the values are applied again, because the fields belong to each component
    // while only the parsed object is shared. A file whose stamp cannot be read never hits and is
    // parsed on each call.
    if (stamped && kept.values && kept.file == file && kept.stamp == stamp)
        return ApplyTuning(*kept.values, kTuningResource);
    // Emptied before reading, so a failure below leaves no old values behind and the next call
    // tries the file again.
    kept = {};
    auto text = Resources::LoadText(kTuningResource);
    if (!text) {
        Debug::LogError(Format("Configure: no %s; every tuning value keeps its code default", kTuningResource));
        return static_cast<int>(TuningFields().size());
    }
    // The last argument turns exceptions off; a syntax error then yields a discarded value, which
    // the next test catches.
    auto values = std::make_shared<nlohmann::json>(nlohmann::json::parse(*text, nullptr, false));
    if (values->is_discarded() || !values->is_object()) {
        Debug::LogError(
            Format("Configure: %s is not a JSON object; every tuning value keeps its code default", kTuningResource));
        return static_cast<int>(TuningFields().size());
    }
    // The pointer is copied, not moved, because the next line still reads through it; the path is
    // no longer needed.
    if (stamped) kept = {std::move(file), stamp, values};
    return ApplyTuning(*values, kTuningResource);
}

int Configure::ApplyTuning(const nlohmann::json& values, const std::string& origin) {
    // On a non-object, find returns end() for each key, so without this test the log would get one
    // line per field instead of one in all.
    if (!values.is_object()) {
        Debug::LogError(
            Format("Configure: %s is not a JSON object; every tuning value keeps its code default", origin.c_str()));
        return static_cast<int>(TuningFields().size());
    }
    int fallbacks = 0;
    // Good fields are set even when others fail. Keys that neither table lists are not looked at,
    // so a misspelt key shows up only as the right name being missing.
    for (const auto& f : TuningFields()) {
        auto it = values.find(f.name);
        if (it == values.end()) {
            Debug::LogError(Format("Configure: %s has no \"%s\"; using the code default", origin.c_str(), f.name));
            ++fallbacks;
        } else if (!Assign(*this, f, *it)) {
            Debug::LogError(
                Format("Configure: \"%s\" in %s has the wrong type; using the code default", f.name, origin.c_str()));
            ++fallbacks;
        }
    }
    for (const auto& f : OptionalFields()) {
        auto it = values.find(f.name);
        if (it != values.end() && !Assign(*this, f, *it))
            Debug::LogError(Format("Configure: \"%s\" in %s has the wrong type; ignored", f.name, origin.c_str()));
    }
    return fallbacks;
}

std::vector<std::string> Configure::TuningFieldNames() {
    std::vector<std::string> names;
    // Required fields only; plusMoves and maxLevel are not included.
    for (const auto& f : TuningFields()) names.emplace_back(f.name);
    return names;
}

std::string Configure::CookiePrefab(int color) {
    // Index 0 of kColorNames is "none", which has no template, and 7 would read past its end.
    // Colour 3 gives "Prefabs/Fish/orange".
    if (color < 1 || color > 6) return "";
    return std::string("Prefabs/Fish/") + kColorNames[color];
}

std::string Configure::CollectiblePrefab(int number) {
    if (number < 1 || number > 20) return "";
    return "Prefabs/Items/collectible_" + std::to_string(number);
}

// The families do not overlap, so the order of the tests is free. COOKIE_6_COLUMN_BREAKER is 24:
// its colour is 21 / 4 + 1 = 6, which gives "Prefabs/Fish/yellow_column_breaker".
std::string Configure::ItemPrefab(ITEM_TYPE type) {
    int v = ToInt(type);
    int color = ColorOfItemType(type);
    if (IsPlainCookieType(type)) return CookiePrefab(color);
    if (IsColumnBreakerType(type)) return CookiePrefab(color) + "_column_breaker";
    if (IsRowBreakerType(type)) return CookiePrefab(color) + "_row_breaker";
    if (IsBombBreakerType(type)) return CookiePrefab(color) + "_bomb_breaker";
    if (IsXBreakerType(type)) return CookiePrefab(color) + "_x_breaker";
    if (type == ITEM_TYPE::COOKIE_RAINBOW) return CookieRainbow();
    if (type == ITEM_TYPE::MARSHMALLOW) return Marshmallow();
    if (IsGingerbreadType(type)) return "Prefabs/Items/gingerbread_" + std::to_string(color);
    // The colour is 0 for chocolate, so the layer count comes from the number itself:
    // CHOCOLATE_3_LAYER is 37, and 37 - 34 = 3.
    if (IsChocolateType(type)) return "Prefabs/Items/chocolate_" + std::to_string(v - 34);
    if (IsRockCandyType(type)) return "Prefabs/Items/rock_candy_" + std::to_string(color);
    // For this family the "colour" is the collectible's own number, 1 to 20.
    if (IsCollectibleType(type)) return "Prefabs/Items/collectible_" + std::to_string(color);
    return "";
}

std::vector<std::string> Configure::CataloguePaths() {
    std::vector<std::string> p = {
        NodePrefab(),    LightTilePrefab(),  DarkTilePrefab(), NoneTilePrefab(),
        TileBorderTop(), TileBorderBottom(), TileBorderLeft(), TileBorderRight(),
    };
    // Starts past NONE and COOKIE_RAMDOM, and skips the other two placeholders, since their path
    // is empty. The 72 values from 2 to 73 thus give 70 paths.
    for (int v = 2; v < kItemTypeCount; ++v) {
        auto type = static_cast<ITEM_TYPE>(v);
        if (type == ITEM_TYPE::GINGERBREAD_RANDOM || type == ITEM_TYPE::ROCK_CANDY_RANDOM) continue;
        p.push_back(ItemPrefab(type));
    }
    // Listed by hand: a new path function that no ITEM_TYPE leads to must be added here, or checks
    // over this list will miss it.
    p.insert(p.end(), {GingerbreadGeneric(),
                       RockCandyGeneric(),
                       CollectibleBox(),
                       Waffle1(),
                       Waffle2(),
                       Waffle3(),
                       Cage1(),
                       ColumnRowBreaker(),
                       BlueCookieExplosion(),
                       GreenCookieExplosion(),
                       OrangeCookieExplosion(),
                       PurpleCookieExplosion(),
                       RedCookieExplosion(),
                       YellowCookieExplosion(),
                       BreakerExplosion1(),
                       BreakerExplosion2(),
                       BreakerExplosion3(),
                       BreakerExplosion4(),
                       BreakerExplosion5(),
                       BreakerExplosion6(),
                       ColRowBreaker1(),
                       ColRowBreaker2(),
                       ColRowBreaker3(),
                       ColRowBreaker4(),
                       ColRowBreaker5(),
                       ColRowBreaker6(),
                       RingExplosion(),
                       MarshmallowExplosion(),
                       ChocolateExplosion(),
                       RainbowExplosion(),
                       BoosterActive(),
                       ColumnBreakerAnimation1(),
                       ColumnBreakerAnimation2(),
                       ColumnBreakerAnimation3(),
                       ColumnBreakerAnimation4(),
                       ColumnBreakerAnimation5(),
                       ColumnBreakerAnimation6(),
                       BigColumnBreakerAnimation1(),
                       BigColumnBreakerAnimation2(),
                       BigColumnBreakerAnimation3(),
                       BigColumnBreakerAnimation4(),
                       BigColumnBreakerAnimation5(),
                       BigColumnBreakerAnimation6(),
                       Cake(""),
                       StarGold(),
                       Mask(),
                       Level1Step1(),
                       Level1Step2(),
                       Level1Step3(),
                       Level2Step1(),
                       Level2Step2(),
                       Level2Step3(),
                       Level3Step1(),
                       Level3Step2(),
                       Level3Step3(),
                       Level3Step4(),
                       Level3Step5(),
                       Level4Step1(),
                       Level4Step2(),
                       Level4Step3(),
                       Level5Step1(),
                       Level5Step2(),
                       Level6Step1(),
                       Level7Step1(),
                       Level7Step2(),
                       Level9Step1(),
                       Level10BeginStep1(),
                       Level12Step1(),
                       Level12Step2(),
                       Level13Step1(),
                       Level13Step2(),
                       Level15Step1(),
                       Level15Step2(),
                       Level16Step1(),
                       Level18Step1(),
                       Level18Step2(),
                       Level20BeginStep1(),
                       Level23BeginStep1(),
                       Level25Step1(),
                       Level25Step2(),
                       Level31Step1(),
                       Level61Step1(),
                       Level76Step1()});
    return p;
}

namespace {
// Its instance is the game's: each engine context has its own.
const bool kBoundToContext = EngineContext::Bind(Configure::instance);
}  // namespace

}  // namespace pondara
