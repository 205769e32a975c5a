/*
 * Prepares the one LevelLoader, creating it when there is none, from either a numbered level or a
 * level file on disk. The file is read whole, up to a size limit, and parsed with its path as the
 * label for the log.
 */
#include "level/level_select.h"

#include "level/level_definition.h"
#include "level/level_loader.h"
#include "platform/file_io.h"
#include "platform/log.h"
#include "platform/object.h"

namespace pondara {

namespace {
// A level file given without a level number plays as this level: past the tutorials, with every
// booster unlocked.
constexpr int kFileLevel = 100;

// Returns what `instance` holds once the component is added, which the caller must still check for
// null.
LevelLoader* EnsureLevelLoader() {
    if (!LevelLoader::instance) GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
    return LevelLoader::instance;
}
}  // namespace

bool SelectLevel(int level, const std::string& levelFile) {
    LevelLoader* loader = EnsureLevelLoader();
    if (!loader) return false;
    if (levelFile.empty()) {
        loader->level = level;
        return loader->LoadLevel(false);
    }
    std::string text, error;
    auto status = ReadWholeFile(levelFile, kMaxLevelDocumentBytes, text, error);
    if (status != FileReadStatus::Read) {
        if (status == FileReadStatus::Missing) error = "there is no file " + levelFile;
        Debug::LogError("Can not load level data: " + error);
        loader->Clear();
        loader->row = 0;
        loader->column = 0;
        return false;
    }
    // A file played as level 0 becomes 100, while 7 stays 7.
    loader->level = level > 0 ? level : kFileLevel;
    return loader->LoadLevelFromText(text, levelFile);
}

}  // namespace pondara
