#pragma once
// The match-3 game's tuning values, the run-time switches that pass choices between scenes, the
// names of the progress file and its keys, and the catalogue of template resource paths.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

#include "level/enums.h"
#include "platform/object.h"

namespace pondara {

class Configure : public Component {
public:
    static inline Configure* instance = nullptr;

    // ---- tuning values (from Config/configure.json) ----
    float swapTime = 0.f;
    float destroyTime = 0.f;
    float dropTime = 0.f;
    float changingTime = 0.f;
    float hintDelay = 0.f;
    int scoreItem = 0;
    int finishedScoreItem = 0;
    int bonus1Star = 0, bonus2Star = 0, bonus3Star = 0;
    int package1Amount = 0, package2Amount = 0;
    int beginFiveMovesLevel = 0, beginRainbowLevel = 0, beginBombBreakerLevel = 0;
    int beginFiveMovesCost1 = 0, beginFiveMovesCost2 = 0;
    int beginRainbowCost1 = 0, beginRainbowCost2 = 0;
    int beginBombBreakerCost1 = 0, beginBombBreakerCost2 = 0;
    int keepPlayingCost = 0;
    int skipLevelCost = 0;
    int singleBreakerCost1 = 0, singleBreakerCost2 = 0;
    int rowBreakerCost1 = 0, rowBreakerCost2 = 0;
    int columnBreakerCost1 = 0, columnBreakerCost2 = 0;
    int rainbowBreakerCost1 = 0, rainbowBreakerCost2 = 0;
    int ovenBreakerCost1 = 0, ovenBreakerCost2 = 0;
    int plusMoves = 5;
    bool showHint = false;
    float product1Price = 0.f, product2Price = 0.f, product3Price = 0.f, product4Price = 0.f, product5Price = 0.f;
    int product1Coin = 0, product2Coin = 0, product3Coin = 0, product4Coin = 0, product5Coin = 0;
    int watchVideoCoin = 0;
    // ---- run-time switches (never stored) ----
    int autoPopup = 0;
    bool beginFiveMoves = false, beginRainbow = false, beginBombBreaker = false;
    bool touchIsSwallowed = false;
    int maxLevel = 83;
    bool checkSwap = false;

    // ---- fixed names ----
    static constexpr int maxCookies = 6;
    static inline const std::string game_data = "cookie.dat";
    static inline const std::string opened_level = "opened_level";
    static inline const std::string level_statistics = "level_statistics";
    static inline const std::string level_star = "level_star";
    static inline const std::string level_score = "level_score";
    static inline const std::string level_number = "level_number";
    static inline const std::string player_coin = "player_coin";
    static inline const std::string single_breaker = "single_breaker";
    static inline const std::string row_breaker = "row_breaker";
    static inline const std::string column_breaker = "column_breaker";
    static inline const std::string rainbow_breaker = "rainbow_breaker";
    static inline const std::string oven_breaker = "oven_breaker";
    static inline const std::string begin_five_moves = "begin_five_moves";
    static inline const std::string begin_rainbow = "begin_rainbow";
    static inline const std::string begin_bomb_breaker = "begin_bomb_breaker";

    // The shipped tuning file, a flat JSON object of the fields above that a scene sets.
    static inline const char* kTuningResource = "Config/configure.json";

    void Awake() override;
    void OnDestroy() override;

    // Reads the tuning values from the shipped file; a missing file or field keeps the code's
    // default and logs one line. Returns the number of fields that fell back to the default.
    int LoadTuning();
    // The same from a parsed object (tests, tools). `origin` names the source in the log.
    int ApplyTuning(const nlohmann::json& values, const std::string& origin);
    // Names of the tuning fields read from the file, in declaration order.
    static std::vector<std::string> TuningFieldNames();

    // ---- template catalogue: fixed resource paths ----
    static std::string NodePrefab() { return "Prefabs/PlayScene/Node"; }
    static std::string LightTilePrefab() { return "Prefabs/PlayScene/TileLayer/LightTile"; }
    static std::string DarkTilePrefab() { return "Prefabs/PlayScene/TileLayer/DarkTile"; }
    static std::string NoneTilePrefab() { return "Prefabs/PlayScene/TileLayer/NoneTile"; }
    // Folders: the caller appends the border piece's name.
    static std::string TileBorderTop() { return "Prefabs/PlayScene/TileLayer/Top/"; }
    static std::string TileBorderBottom() { return "Prefabs/PlayScene/TileLayer/Bottom/"; }
    static std::string TileBorderLeft() { return "Prefabs/PlayScene/TileLayer/Left/"; }
    static std::string TileBorderRight() { return "Prefabs/PlayScene/TileLayer/Right/"; }

#define PONDARA_COLOUR_PATHS(n, colour, Colour)                                                        \
    static std::string Cookie##n() { return "Prefabs/Fish/" colour; }                                  \
    static std::string Cookie##n##ColumnBreaker() { return "Prefabs/Fish/" colour "_column_breaker"; } \
    static std::string Cookie##n##RowBreaker() { return "Prefabs/Fish/" colour "_row_breaker"; }       \
    static std::string Cookie##n##BombBreaker() { return "Prefabs/Fish/" colour "_bomb_breaker"; }     \
    static std::string Cookie##n##XBreaker() { return "Prefabs/Fish/" colour "_x_breaker"; }           \
    static std::string Gingerbread##n() { return "Prefabs/Items/gingerbread_" #n; }                    \
    static std::string Chocolate##n() { return "Prefabs/Items/chocolate_" #n; }                        \
    static std::string RockCandy##n() { return "Prefabs/Items/rock_candy_" #n; }                       \
    static std::string Colour##CookieExplosion() { return "Effects/Cookie Explosion (" #Colour ")"; }  \
    static std::string BreakerExplosion##n() { return "Effects/Explosion (" #Colour ")"; }             \
    static std::string ColRowBreaker##n() { return "Effects/Striped (" #Colour ")"; }                  \
    static std::string ColumnBreakerAnimation##n() { return "StripeAnim/StripeAnim" #n; }              \
    static std::string BigColumnBreakerAnimation##n() { return "StripeAnim/BigStripeAnim" #n; }
    PONDARA_COLOUR_PATHS(1, "blue", Blue)
    PONDARA_COLOUR_PATHS(2, "green", Green)
    PONDARA_COLOUR_PATHS(3, "orange", Orange)
    PONDARA_COLOUR_PATHS(4, "purple", Purple)
    PONDARA_COLOUR_PATHS(5, "red", Red)
    PONDARA_COLOUR_PATHS(6, "yellow", Yellow)
#undef PONDARA_COLOUR_PATHS

    static std::string CookieRainbow() { return "Prefabs/Fish/rainbow"; }
    static std::string Marshmallow() { return "Prefabs/Items/marshmallow"; }
    static std::string GingerbreadGeneric() { return "Prefabs/Items/gingerbread_generic"; }
    static std::string RockCandyGeneric() { return "Prefabs/Items/rock_candy_generic"; }
    // The formatter does not settle on these macro lists.
    // clang-format off
#define PONDARA_COLLECTIBLE_PATH(n) \
    static std::string Collectible##n() { return "Prefabs/Items/collectible_" #n; }
    PONDARA_COLLECTIBLE_PATH(1) PONDARA_COLLECTIBLE_PATH(2) PONDARA_COLLECTIBLE_PATH(3) PONDARA_COLLECTIBLE_PATH(4)
    PONDARA_COLLECTIBLE_PATH(5) PONDARA_COLLECTIBLE_PATH(6) PONDARA_COLLECTIBLE_PATH(7) PONDARA_COLLECTIBLE_PATH(8)
    PONDARA_COLLECTIBLE_PATH(9) PONDARA_COLLECTIBLE_PATH(10) PONDARA_COLLECTIBLE_PATH(11) PONDARA_COLLECTIBLE_PATH(12)
    PONDARA_COLLECTIBLE_PATH(13) PONDARA_COLLECTIBLE_PATH(14) PONDARA_COLLECTIBLE_PATH(15) PONDARA_COLLECTIBLE_PATH(16)
    PONDARA_COLLECTIBLE_PATH(17) PONDARA_COLLECTIBLE_PATH(18) PONDARA_COLLECTIBLE_PATH(19) PONDARA_COLLECTIBLE_PATH(20)
#undef PONDARA_COLLECTIBLE_PATH
    static std::string CollectibleBox() { return "Prefabs/Items/collectible_box"; }
    static std::string Waffle1() { return "Prefabs/Items/waffle_1"; }
    static std::string Waffle2() { return "Prefabs/Items/waffle_2"; }
    static std::string Waffle3() { return "Prefabs/Items/waffle_3"; }
    static std::string Cage1() { return "Prefabs/Items/cage_1"; }
    static std::string ColumnRowBreaker() { return "Prefabs/Items/column_row_breaker"; }

    static std::string RainbowExplosion() { return "Effects/Rainbow"; }
    static std::string RingExplosion() { return "Effects/Moves Ring"; }
    static std::string MarshmallowExplosion() { return "Effects/Marshmallow Explosion"; }
    static std::string ChocolateExplosion() { return "Effects/Chocolate Explosion"; }
    static std::string BoosterActive() { return "Effects/Booster Active"; }

    static std::string StarGold() { return "Prefabs/PlayScene/UI/StarGold"; }
    static std::string Mask() { return "Prefabs/PlayScene/Mask"; }
    static std::string Cake(const std::string& name) { return "Cakes/" + name; }

#define PONDARA_HELP_PATH(Name) \
    static std::string Name() { return "Prefabs/PlayScene/Help/" #Name; }
    PONDARA_HELP_PATH(Level1Step1) PONDARA_HELP_PATH(Level1Step2) PONDARA_HELP_PATH(Level1Step3)
    PONDARA_HELP_PATH(Level2Step1) PONDARA_HELP_PATH(Level2Step2) PONDARA_HELP_PATH(Level2Step3)
    PONDARA_HELP_PATH(Level3Step1) PONDARA_HELP_PATH(Level3Step2) PONDARA_HELP_PATH(Level3Step3)
    PONDARA_HELP_PATH(Level3Step4) PONDARA_HELP_PATH(Level3Step5)
    PONDARA_HELP_PATH(Level4Step1) PONDARA_HELP_PATH(Level4Step2) PONDARA_HELP_PATH(Level4Step3)
    PONDARA_HELP_PATH(Level5Step1) PONDARA_HELP_PATH(Level5Step2)
    PONDARA_HELP_PATH(Level6Step1) PONDARA_HELP_PATH(Level7Step1) PONDARA_HELP_PATH(Level7Step2)
    PONDARA_HELP_PATH(Level9Step1) PONDARA_HELP_PATH(Level10BeginStep1)
    PONDARA_HELP_PATH(Level12Step1) PONDARA_HELP_PATH(Level12Step2)
    PONDARA_HELP_PATH(Level13Step1) PONDARA_HELP_PATH(Level13Step2)
    PONDARA_HELP_PATH(Level15Step1) PONDARA_HELP_PATH(Level15Step2)
    PONDARA_HELP_PATH(Level16Step1) PONDARA_HELP_PATH(Level18Step1) PONDARA_HELP_PATH(Level18Step2)
    PONDARA_HELP_PATH(Level20BeginStep1) PONDARA_HELP_PATH(Level23BeginStep1)
    PONDARA_HELP_PATH(Level25Step1) PONDARA_HELP_PATH(Level25Step2)
    PONDARA_HELP_PATH(Level31Step1) PONDARA_HELP_PATH(Level61Step1) PONDARA_HELP_PATH(Level76Step1)
#undef PONDARA_HELP_PATH
        // clang-format on

        // ---- conveniences over the catalogue ----
        // The template of a concrete piece kind ("" for NONE and the three placeholders).
        static std::string ItemPrefab(ITEM_TYPE type);
    // The plain piece of colour 1..6 ("" otherwise).
    static std::string CookiePrefab(int color);
    // The collectible of number 1..20 ("" otherwise).
    static std::string CollectiblePrefab(int number);
    // Every catalogue path (Cake with an empty name), each once, for checks that they all exist.
    static std::vector<std::string> CataloguePaths();
};

}  // namespace pondara
