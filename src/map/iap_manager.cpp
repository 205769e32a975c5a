/*
 * Connects to the store, starts purchases and turns confirmed ones into coins.
 * InitializePurchasing registers the packs; the answer arrives at the listener, which fills the
 * two static pointers, and until both are set BuyProductID and RestorePurchases only log. Buying
 * just sends the request: the coins come later, through ProcessPurchase, CoinsOf and
 * setCoinBuySucces, so they do not depend on the shop still being open.
 */
#include "map/iap_manager.h"

#include "level/game_data.h"
#include "platform/log.h"
#include "ui/coin_label.h"
#include "ui/store_service.h"

namespace pondara {

// Holds the addresses of the identifier strings, not copies. The shop's rows pair this table with
// their buy methods by index, so its order matters there too.
const IAPManager::Pack IAPManager::kPacks[5] = {{&Product_120_coins, 120},
                                                {&Product_256_coins, 256},
                                                {&Product_436_coins, 436},
                                                {&Product_800_coins, 800},
                                                {&Product_1200_coins, 1200}};

namespace {

// Set by the first request and cleared only by a failure or by ResetForTest, so a second shop
// opened before the store has answered does not start another connection.
bool& InitializationStarted() {
    static bool started = false;
    return started;
}

// The store's listener for the whole run.
class PurchaseListener : public IStoreListener {
public:
    void OnInitialized(IStoreController* controller, IExtensionProvider* extensions) override {
        IAPManager::m_StoreController = controller;
        IAPManager::m_StoreExtensionProvider = extensions;
        Debug::Log("OnInitialized: PASS");
    }
    void OnInitializeFailed(InitializationFailureReason reason) override {
        // A later shop may try again.
        InitializationStarted() = false;
        Debug::Log(std::string("OnInitializeFailed InitializationFailureReason:") + ToString(reason));
    }
    PurchaseProcessingResult ProcessPurchase(const Product& product) override {
        const std::string& id = product.definition.id;
        int coins = IAPManager::CoinsOf(id);
        if (coins == 0) {
            Debug::Log(Format("ProcessPurchase: FAIL. Unrecognized product: '%s'", id.c_str()));
            return PurchaseProcessingResult::Complete;
        }
        Debug::Log("ProcessPurchase: " + id);
        IAPManager::setCoinBuySucces(coins);
        return PurchaseProcessingResult::Complete;
    }
    void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override {
        Debug::Log(Format("OnPurchaseFailed: FAIL. Product: '%s', PurchaseFailureReason: %s",
                          product.definition.storeSpecificId.c_str(), ToString(reason)));
    }
};

// A static, because the store is given its address and may call it long after the component that
// asked has gone.
PurchaseListener& Listener() {
    static PurchaseListener listener;
    return listener;
}

}  // namespace

// Zero means unknown, so a pack must be worth more than nothing.
int IAPManager::CoinsOf(const std::string& productId) {
    for (const Pack& pack : kPacks)
        if (productId == *pack.id) return pack.coins;
    return 0;
}

void IAPManager::Start() {
    if (!m_StoreController) InitializePurchasing();
}

bool IAPManager::IsInitialized() { return m_StoreController && m_StoreExtensionProvider; }

void IAPManager::InitializePurchasing() {
    if (IsInitialized() || InitializationStarted()) return;
    // Set before the call: if the store reports a failure from inside Initialize, the listener
    // clears the flag, and setting it afterwards would then block later tries.
    InitializationStarted() = true;
    ConfigurationBuilder builder;
    for (const Pack& pack : kPacks) builder.AddProduct(*pack.id, ProductType::Consumable);
    StoreService::Get().Initialize(&Listener(), builder);
}

void IAPManager::BuyProductID(const std::string& productId) {
    if (!IsInitialized()) {
        Debug::Log("BuyProductID FAIL. Not initialized.");
        return;
    }
    const Product* product = m_StoreController->WithID(productId);
    if (!product || !product->availableToPurchase) {
        Debug::Log("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
        return;
    }
    Debug::Log(Format("Purchasing product asychronously: '%s'", product->definition.id.c_str()));
    m_StoreController->InitiatePurchase(*product);
}

void IAPManager::RestorePurchases() {
    if (!IsInitialized()) {
        Debug::Log("RestorePurchases FAIL. Not initialized.");
        return;
    }
    std::string platform = StoreService::Get().platform();
    IAppleExtensions* apple = m_StoreExtensionProvider->GetAppleExtensions();
    if ((platform == "IPhonePlayer" || platform == "OSXPlayer") && apple) {
        Debug::Log("RestorePurchases started ...");
        // The callback captures nothing, so it does not matter whether the popup is still there
        // when the answer comes.
        apple->RestoreTransactions([](bool result) {
            Debug::Log(std::string("RestorePurchases continuing: ") + (result ? "True" : "False") +
                       ". If no further messages, no purchases available to restore.");
        });
        return;
    }
    Debug::Log("RestorePurchases FAIL. Not supported on this platform. Current = " + platform);
}

void IAPManager::setCoinBuySucces(int coin) {
    if (GameData* data = GameData::instance) data->SavePlayerCoin(data->playerCoin + coin);
    RefreshCoinLabels();
}

// The flag has to go together with the pointers, or InitializePurchasing would return at once and
// never connect again.
void IAPManager::ResetForTest() {
    m_StoreController = nullptr;
    m_StoreExtensionProvider = nullptr;
    InitializationStarted() = false;
}

}  // namespace pondara
