#pragma once
// World poses of the objects that draw and of the objects above them, kept from frame to frame.
// Transform's local values are plain fields, so nothing tells when one moves: each frame a node
// compares them with the values it was computed from, and is computed again only when they or
// its parent's pose changed. Each node's world map is kept, so a child is one step from its
// parent's instead of a walk up to the root, and nothing still costs no sine or cosine.
#include <cstdint>
#include <vector>

#include "platform/object.h"

namespace pondara {

class PoseTree {
public:
    // Starts a new set of nodes (the hierarchy changed). The old ones are kept aside: a node
    // added again for the same transform under the same parent keeps its pose.
    void Clear();
    // A node for `transform` under the node `parent` (-1: none; its pose is then that of a root,
    // whatever the transform's own parent). Parents are added before their children.
    int Add(Transform* transform, int parent);
    // Brings every pose up to date; how many nodes were computed again.
    int Update();
    // Equals transform->worldPose() (to rounding: the operations are done in another order).
    const WorldPose& pose(int node) const { return nodes_[static_cast<size_t>(node)].pose; }
    size_t size() const { return nodes_.size(); }

private:
    struct Node {
        Transform* transform = nullptr;
        const Transform* parentTransform = nullptr;  // of the parent node, when it was computed
        int parent = -1;
        bool fresh = true;     // not computed yet
        bool changed = false;  // computed again in this update
        // The local values it was computed from.
        Vec3 position, anchor, scale;
        float rotation = 0.f;
        // Its world map of points in its own space: x' = m00 x + m01 y + tx, y' = m10 x + m11 y + ty,
        // z' = mz z + tz.
        float m00 = 1, m01 = 0, m10 = 0, m11 = 1, tx = 0, ty = 0, mz = 1, tz = 0;
        WorldPose pose;
    };
    static bool SameLocals(const Node& n, const Transform& t);
    void Compute(Node& n, const Node* parent);
    std::vector<Node> nodes_, old_;
    size_t oldCursor_ = 0;
};

}  // namespace pondara
