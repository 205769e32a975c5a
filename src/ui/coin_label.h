#pragma once
// The purse is shown by several screens; whoever changes it refreshes every label on screen by
// the object names those screens use ("MapScene", "Tutorial Controller", "LosePopup(Clone)",
// "ShopPopupPlay(Clone)"). A screen joins by giving its component there this interface.
namespace pondara {

class CoinLabelOwner {
public:
    virtual ~CoinLabelOwner() = default;
    virtual void UpdateCoinAmountLabel() = 0;
};

// Refreshes the coin label of every object of those names that exists now.
void RefreshCoinLabels();

}  // namespace pondara
