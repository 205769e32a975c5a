// Fuzz target: a level document as the game and the level checker read it.
#include <cstdint>
#include <string_view>

#include "level/level_check.h"
#include "level/level_definition.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pondara;
    static bool quiet = (Debug::SetEcho(false), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    TileNames names;
    LevelDefinition level;
    std::string error;
    std::vector<std::string> warnings;
    if (ParseLevelDocument(text, names, level, error, &warnings)) {
        // What the board relies on after a successful load.
        size_t cells = static_cast<size_t>(level.row) * static_cast<size_t>(level.column);
        if (level.tileLayerData.size() != cells || level.itemLayerData.size() != cells ||
            level.waffleLayerData.size() != cells || level.cageLayerData.size() != cells ||
            level.usingCookies.size() != level.usingColors.size() ||
            level.cookieWeight.size() < level.usingCookies.size())
            __builtin_trap();
        int calls = 0;
        ITEM_TYPE drawn =
            WeightedPick(level.usingCookies, level.cookieWeight, [&](int32_t n) { return (++calls * 7919) % n; });
        if (!IsPlainCookieType(drawn)) __builtin_trap();
        (void)CheckLevelRules(level, 3);
    } else if (error.empty() || error.find('\n') != std::string::npos) {
        __builtin_trap();  // every failure names its problem on one line
    }
    (void)CheckLevelDocument(text, 1);
    return 0;
}
