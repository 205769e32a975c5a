#pragma once
// The level being played: reads "Levels/<level>" into the fields the board and the level
// displays read, and draws random piece colours by the level's weights.
#include <string>

#include "level/level_definition.h"
#include "platform/object.h"

namespace pondara {

class LevelLoader : public Component, public LevelDefinition {
public:
    // The single live loader (the first one created; it survives scene loads).
    static inline LevelLoader* instance = nullptr;

    // Number of the level to load or being played; 0 until one is chosen.
    int32_t level = 0;
    // Tile id -> image base name. Filled by the first load and never emptied.
    TileNames names;

    void Awake() override;
    void OnDestroy() override;

    // Loads level `level` (level 1 when debug). False when there is no such level or its file is
    // broken: a one-line diagnostic naming the file is logged, and the level must not be played
    // (the lists are then empty and the size is 0 x 0).
    [[nodiscard]] bool LoadLevel(bool debug);
    // Loads a document that is not a shipped resource (tools, tests); `label` names it in the log.
    [[nodiscard]] bool LoadLevelFromText(std::string_view text, const std::string& label);
    // How many levels ship: "Levels/1" up to the first number with no file.
    static int ShippedLevelCount();
    // Whether the last load succeeded, and its problem if it did not.
    bool loaded() const { return loaded_; }
    const std::string& loadError() const { return loadError_; }

    void Clear() { LevelDefinition::Clear(); }

    TILE_TYPE DataToTileType(int32_t key) const;
    WAFFLE_TYPE DataToWaffleType(int32_t key) const;
    ITEM_TYPE DataToItemType(int32_t key) const;
    CAGE_TYPE DataToCageType(int32_t key) const;
    static TARGET_TYPE DataToTargetType(int32_t data) { return pondara::DataToTargetType(data); }

    // A plain cookie drawn by the colour weights (NONE when no colour can be drawn).
    ITEM_TYPE RandomCookie() const;
    // The colour 1..6 of RandomCookie(); 0 if the draw gives anything else.
    int32_t RandomColor() const;
    // A gingerbread kind drawn by the gingerbread weights (NONE when none is in play).
    ITEM_TYPE RandomGingerbread() const;

private:
    std::string NameOfKey(int32_t key) const;
    bool loaded_ = false;
    std::string loadError_;
};

}  // namespace pondara
