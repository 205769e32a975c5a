#pragma once
// The floor, waffle and cage layers of a cell.
#include <string>

#include "level/enums.h"
#include "platform/object.h"

namespace pondara {

class Node;

class Tile : public Component {
public:
    TILE_TYPE type = TILE_TYPE::NONE;
    Ref<Node> node;
    float borderPosition = 0.55f;

    // No floor is drawn here (a hole or a pass-through cell).
    bool NoTile() const { return type == TILE_TYPE::NONE || type == TILE_TYPE::PASS_THROUGH; }
    // Whether `check` is a playable cell (light or dark floor).
    static bool TileNode(const Node* check);

    void SetBorder();
    void SetBorderTop();
    void SetBorderBottom();
    void SetBorderLeft();
    void SetBorderRight();

    // The name of the border piece of each side, from which neighbours are floor.
    static std::string BorderTopName(bool topLeft, bool left, bool topRight, bool right);
    static std::string BorderBottomName(bool bottomLeft, bool left, bool bottomRight, bool right);
    static std::string BorderLeftName(bool topLeft, bool top, bool bottomLeft, bool bottom);
    static std::string BorderRightName(bool topRight, bool top, bool bottomRight, bool bottom);

private:
    void PlaceBorder(const std::string& folder, const std::string& name, Vec3 offset);
};

class Waffle : public Component {
public:
    WAFFLE_TYPE type = WAFFLE_TYPE::NONE;
    Ref<Node> node;
};

class Cage : public Component {
public:
    CAGE_TYPE type = CAGE_TYPE::NONE;
    Ref<Node> node;
};

}  // namespace pondara
