/*
 * Keeps a flat list of nodes and refreshes their world maps in one front-to-back pass. When the
 * hierarchy changes, Clear sets the current list aside and a run of Add calls builds the next one,
 * taking over results from old nodes that match. Update relies on the order of that list: a child
 * reads its parent's map and changed flag in the same pass, so the parent must already be done.
 */
#include "platform/pose_tree.h"

#include <cmath>

namespace pondara {

namespace {
// How far ahead of the last match a new node looks among the old ones: a hierarchy change
// mostly adds or removes a few objects and keeps the order of the rest.
constexpr size_t kReuseWindow = 32;
}  // namespace

void PoseTree::Clear() {
    old_.swap(nodes_);
    nodes_.clear();
    oldCursor_ = 0;
}

int PoseTree::Add(Transform* transform, int parent) {
    const Transform* parentTransform = parent >= 0 ? nodes_[static_cast<size_t>(parent)].transform : nullptr;
    size_t end = std::min(old_.size(), oldCursor_ + kReuseWindow);
    Node n;
    // With old nodes A B C D and B gone, adding C skips B and leaves the cursor at D, which then
    // matches at once. A transform not found leaves the cursor alone, so one new object does not
    // lose the place. One found under another parent moves the cursor but starts fresh, since its
    // map was built on the old parent.
    for (size_t i = oldCursor_; i < end; ++i) {
        if (old_[i].transform != transform) continue;
        if (old_[i].parentTransform == parentTransform) n = old_[i];
        oldCursor_ = i + 1;
        break;
    }
    n.transform = transform;
    n.parentTransform = parentTransform;
    // A copied node still holds its parent's index in the old list, which may have shifted.
    n.parent = parent;
    nodes_.push_back(n);
    return static_cast<int>(nodes_.size()) - 1;
}

bool PoseTree::SameLocals(const Node& n, const Transform& t) {
    return n.position == t.localPosition && n.anchor == t.anchorOffset && n.scale == t.localScale &&
           n.rotation == t.localRotation;
}

void PoseTree::Compute(Node& n, const Node* p) {
    const Transform& t = *n.transform;
    n.position = t.localPosition;
    n.anchor = t.anchorOffset;
    n.scale = t.localScale;
    n.rotation = t.localRotation;
    // This object's own map: scale, turn, then move (as Transform::worldPose applies it).
    float c = 1.f, s = 0.f;
    if (n.rotation != 0.f) {
        float r = n.rotation * Mathf::Deg2Rad;
        c = std::cos(r), s = std::sin(r);
    }
    // Turned 90 degrees with scale (2, 1), c = 0 and s = 1 give the rows (0, -1) and (2, 0), so
    // the point (1, 0) lands on (0, 2).
    float l00 = c * n.scale.x, l01 = -s * n.scale.y, l10 = s * n.scale.x, l11 = c * n.scale.y;
    Vec3 move = n.position + n.anchor;
    if (!p) {
        n.m00 = l00, n.m01 = l01, n.m10 = l10, n.m11 = l11;
        n.tx = move.x, n.ty = move.y;
        n.mz = n.scale.z, n.tz = move.z;
        n.pose = {move, n.rotation, n.scale};
        return;
    }
    n.m00 = p->m00 * l00 + p->m01 * l10;
    n.m01 = p->m00 * l01 + p->m01 * l11;
    n.m10 = p->m10 * l00 + p->m11 * l10;
    n.m11 = p->m10 * l01 + p->m11 * l11;
    n.tx = p->m00 * move.x + p->m01 * move.y + p->tx;
    n.ty = p->m10 * move.x + p->m11 * move.y + p->ty;
    n.mz = p->mz * n.scale.z;
    n.tz = p->mz * move.z + p->tz;
    // Summed angles and multiplied scales can not express the skew of a turned child under an
    // unevenly scaled parent. Only m00 to m11 hold it, so children build on those and not on the
    // pose.
    n.pose = {{n.tx, n.ty, n.tz}, p->pose.rotation + n.rotation, Vec3::Scale(p->pose.scale, n.scale)};
}

int PoseTree::Update() {
    int computed = 0;
    for (Node& n : nodes_) {
        const Node* p = n.parent >= 0 ? &nodes_[static_cast<size_t>(n.parent)] : nullptr;
        // Written for every node, also when false, so a flag from the last update never reaches
        // the children.
        n.changed = n.fresh || (p && p->changed) || !SameLocals(n, *n.transform);
        if (!n.changed) continue;
        Compute(n, p);
        n.fresh = false;
        ++computed;
    }
    return computed;
}

}  // namespace pondara
