/*
 * Decides which cells count as tiles and frames them with border pieces. SetBorder runs the four
 * sides; each one places a piece only where a tile faces a cell that is not one, and picks its
 * shape from the neighbouring cells. The neighbours' tiles must therefore have their types before
 * SetBorder is called.
 */
#include "board/tile.h"

#include "board/board.h"
#include "board/node.h"
#include "level/configure.h"
#include "platform/template_pool.h"
#include "platform/templates.h"

namespace pondara {

bool Tile::TileNode(const Node* check) {
    // A missing cell counts as no tile, so the outer edge of the board gets a border like a hole
    // does.
    if (!check || !check->tile) return false;
    TILE_TYPE t = check->tile->type;
    return t == TILE_TYPE::LIGHT_TILE || t == TILE_TYPE::DARD_TILE;
}

std::string Tile::BorderTopName(bool topLeft, bool left, bool topRight, bool right) {
    std::string name = "top_";
    // The diagonal cell decides before the side one. With only a left neighbour the name is
    // "top_top_right_corner", with none "top_left_corner_right_corner". The results must match the
    // template names.
    name += topLeft ? "left_bevel_" : left ? "top_" : "left_corner_";
    name += topRight ? "right_bevel" : right ? "top" : "right_corner";
    return name;
}

std::string Tile::BorderBottomName(bool bottomLeft, bool left, bool bottomRight, bool right) {
    std::string name = "bottom_";
    // With tiles at bottom left and right the name is "bottom_left_bevel_bottom".
    name += bottomLeft ? "left_bevel_" : left ? "bottom_" : "left_corner_";
    name += bottomRight ? "right_bevel" : right ? "bottom" : "right_corner";
    return name;
}

std::string Tile::BorderLeftName(bool topLeft, bool top, bool bottomLeft, bool bottom) {
    std::string name = "left_";
    // Along a vertical side the ends are top and bottom: a tile below only gives
    // "left_top_corner_left".
    name += topLeft ? "top_bevel_" : top ? "left_" : "top_corner_";
    name += bottomLeft ? "bottom_bevel" : bottom ? "left" : "bottom_corner";
    return name;
}

std::string Tile::BorderRightName(bool topRight, bool top, bool bottomRight, bool bottom) {
    std::string name = "right_";
    // With tiles on both right-hand diagonals the name is "right_top_bevel_bottom_bevel".
    name += topRight ? "top_bevel_" : top ? "right_" : "top_corner_";
    name += bottomRight ? "bottom_bevel" : bottom ? "right" : "bottom_corner";
    return name;
}

void Tile::SetBorder() {
    SetBorderTop();
    SetBorderBottom();
    SetBorderLeft();
    SetBorderRight();
}

void Tile::SetBorderTop() {
    Node* n = node.get();
    // A tile above means this side is inside the area and needs no edge; the other three sides
    // test their own neighbour likewise.
    if (!n || NoTile() || TileNode(n->TopNeighbor())) return;
    PlaceBorder(Configure::TileBorderTop(),
                BorderTopName(TileNode(n->TopLeftNeighbor()), TileNode(n->LeftNeighbor()),
                              TileNode(n->TopRightNeighbor()), TileNode(n->RightNeighbor())),
                {0, borderPosition, 0});
}

void Tile::SetBorderBottom() {
    Node* n = node.get();
    if (!n || NoTile() || TileNode(n->BottomNeighbor())) return;
    PlaceBorder(Configure::TileBorderBottom(),
                BorderBottomName(TileNode(n->BottomLeftNeighbor()), TileNode(n->LeftNeighbor()),
                                 TileNode(n->BottomRightNeighbor()), TileNode(n->RightNeighbor())),
                {0, -borderPosition, 0});
}

void Tile::SetBorderLeft() {
    Node* n = node.get();
    if (!n || NoTile() || TileNode(n->LeftNeighbor())) return;
    PlaceBorder(Configure::TileBorderLeft(),
                BorderLeftName(TileNode(n->TopLeftNeighbor()), TileNode(n->TopNeighbor()),
                               TileNode(n->BottomLeftNeighbor()), TileNode(n->BottomNeighbor())),
                {-borderPosition, 0, 0});
}

void Tile::SetBorderRight() {
    Node* n = node.get();
    if (!n || NoTile() || TileNode(n->RightNeighbor())) return;
    PlaceBorder(Configure::TileBorderRight(),
                BorderRightName(TileNode(n->TopRightNeighbor()), TileNode(n->TopNeighbor()),
                                TileNode(n->BottomRightNeighbor()), TileNode(n->BottomNeighbor())),
                {borderPosition, 0, 0});
}

void Tile::PlaceBorder(const std::string& folder, const std::string& name, Vec3 offset) {
    // Folder and name are joined as they are, with no separator added. If no piece comes back,
    // that side stays without a border.
    GameObject* piece = TemplatePool::Instantiate(Templates::Load(folder + name), &transform());
    if (!piece) return;
    piece->name = name;
    // The offset is added to the tile's own position, and the caller gives it the sign that points
    // outwards.
    piece->transform().SetPosition(transform().position() + offset);
}

}  // namespace pondara
