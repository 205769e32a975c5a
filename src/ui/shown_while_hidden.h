#pragma once
// Shows its object's picture or label only while every one of `others` is hidden: the "OWNED"
// label of a store card sits where the buy button and the lock badge go, and must never show
// through either.
#include <vector>

#include "platform/object.h"

namespace pondara {

class ShownWhileHidden : public Component {
public:
    std::vector<Ref<GameObject>> others;

    void Start() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    void Apply();
};

}  // namespace pondara
