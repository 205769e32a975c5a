#pragma once
// The booster bar as the board asks it: spending the armed booster once it has acted. The bar's
// component installs itself while alive; without it nothing is spent.
namespace pondara {

class BoosterLink {
public:
    virtual ~BoosterLink() = default;
    virtual void BoosterComplete() = 0;

    static inline BoosterLink* current = nullptr;
};

}  // namespace pondara
