// pondara: the game. Parses the command line and hands over to the game loop.
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"
#include "platform/resources.h"

int main(int argc, char** argv) {
#ifdef PONDARA_PAGE_DATA_DIR
    // Set before anything else runs, so that every later resource lookup in RunGame uses this
    // root.
    pondara::Resources::SetRoot(PONDARA_PAGE_DATA_DIR);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    pondara::ParseResult parsed = pondara::ParseOptions(args);
    // The error is tested first: a bad option anywhere on the line gives status 2, even next to
    // --help or --version.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "pondara: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(pondara::UsageText(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("pondara %s\n", PONDARA_VERSION);
        return 0;
    }
    return pondara::RunGame(parsed.options);
}
