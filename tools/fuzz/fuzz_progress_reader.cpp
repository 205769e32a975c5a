// Fuzz target: the bytes of a progress file as the store reads them.
#include <cstdint>
#include <string_view>

#include "level/game_data.h"
#include "level/progress_file.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pondara;
    static bool quiet = (Debug::SetEcho(false), true);
    (void)quiet;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto text = ProgressFile::Unwrap(bytes, error)) {
        // Whatever unwraps wraps back to a file that unwraps to the same text.
        std::string again;
        auto back = ProgressFile::Unwrap(ProgressFile::Wrap(*text), again);
        if (!back || *back != *text) __builtin_trap();
    }
    GameData store;
    if (store.ReadRecord(bytes, error)) {
        // A record that loads writes out and loads back to the same fields.
        std::string json = store.PrepareGameData();
        GameData reread;
        std::string error2;
        if (!reread.ReadRecord(ProgressFile::Wrap(json), error2)) __builtin_trap();
        if (reread.PrepareGameData() != json) __builtin_trap();
        (void)store.GetLevelScore(1);
        store.levelStatistics.size() > 0 ? (void)store.GetLevelStar(store.levelStatistics.size() % 7) : (void)0;
    }
    return 0;
}
