#pragma once
// Coin packs sold through the platform's store. Every IAPManager shares one store connection,
// made by the first one that starts; the store's answers go to a listener that lives as long as
// the connection, so a purchase confirmed after its popup closed still credits its coins.
#include <string>

#include "platform/object.h"

namespace pondara {

class IStoreController;
class IExtensionProvider;

class IAPManager : public Component {
public:
    static inline IStoreController* m_StoreController = nullptr;
    static inline IExtensionProvider* m_StoreExtensionProvider = nullptr;

    static inline const std::string Product_120_coins = "com.nuvex.pondara.iap.0.99";
    static inline const std::string Product_256_coins = "com.nuvex.pondara.iap.1.99";
    static inline const std::string Product_436_coins = "com.nuvex.pondara.iap.2.99";
    static inline const std::string Product_800_coins = "com.nuvex.pondara.iap.3.99";
    static inline const std::string Product_1200_coins = "com.nuvex.pondara.iap.4.99";

    struct Pack {
        const std::string* id;
        int coins;
    };
    // The five packs in the order the store registers them.
    static const Pack kPacks[5];
    // Coins of a product identifier (exact, case-sensitive); 0 for an unknown one.
    static int CoinsOf(const std::string& productId);

    void Start() override;
    static void InitializePurchasing();
    static bool IsInitialized();
    static void BuyProductID(const std::string& productId);
    void BuyProduct_120_coins() { BuyProductID(Product_120_coins); }
    void BuyProduct_256_coins() { BuyProductID(Product_256_coins); }
    void BuyProduct_436_coins() { BuyProductID(Product_436_coins); }
    void BuyProduct_800_coins() { BuyProductID(Product_800_coins); }
    void BuyProduct_1200_coins() { BuyProductID(Product_1200_coins); }
    static void RestorePurchases();
    // Adds the coins of a delivered pack, saves, and refreshes every coin label on screen.
    static void setCoinBuySucces(int coin);

    // Forgets the store connection (tests start each case afresh).
    static void ResetForTest();
};

}  // namespace pondara
