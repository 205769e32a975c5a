// The coin shop: a confirmed pack credits its coins, saves and refreshes the labels on screen,
// from the map and from the aquarium; a double tap buys once; a cancelled or unanswered purchase
// credits nothing; the store not ready is only logged.
#include "aquarium/tutorial_hoca_control.h"
#include "map/iap_manager.h"
#include "map_fixture.h"
#include "services/local_store.h"
#include "ui/popup.h"
#include "ui/store_service.h"

namespace pondara::test {
namespace {

// Follows a purchase from the pack button through the store dialog to the balance. Each test notes
// the coins first and checks the difference, so it does not depend on the purse a new player
// starts with. Comparing Coins with SavedCoins shows that a credit also reached the saved data.
class ShopTest : public MapFixture {
protected:
    // A failed ASSERT in here returns from this helper only; the calling test carries on with the
    // failure recorded.
    void OpenShop() {
        OpenMap();
        Press("CoinButton");
        Seconds(0.5);
        ASSERT_NE(GameObject::Find("ShopPopupMap(Clone)"), nullptr);
    }
    static bool DialogOpen() { return GameObject::Find(LocalStore::kDialogName) != nullptr; }
};

TEST_F(ShopTest, EachConfirmedPackAddsItsCoins) {
    struct Case {
        int pack, coins;
    };
    for (Case c : {Case{1, 120}, Case{2, 256}, Case{3, 436}, Case{4, 800}, Case{5, 1200}}) {
        SCOPED_TRACE(c.pack);
        Restart();
        OpenShop();
        // Read after the shop is open, so that anything opening the map might do to the purse is
        // not taken for part of the purchase.
        int before = Coins();
        Press("BuyPack" + std::to_string(c.pack) + "Button");
        ASSERT_TRUE(DialogOpen()) << "the stand-in store asks first";
        EXPECT_EQ(Coins(), before);
        Press("StoreConfirmButton");
        Seconds(0.1);
        EXPECT_FALSE(DialogOpen());
        EXPECT_EQ(Coins(), before + c.coins);
        EXPECT_EQ(SavedCoins(), before + c.coins);
        EXPECT_EQ(TextOf("Canvas/CoinBar/CoinText"), std::to_string(before + c.coins));
    }
}

TEST_F(ShopTest, ADoubleTapBuysOnceAndACancelBuysNothing) {
    OpenShop();
    int before = Coins();
    Press("BuyPack1Button");
    Press("BuyPack1Button");
    Press("StoreConfirmButton");
    EXPECT_FALSE(PressButtonNamed("StoreConfirmButton")) << "one dialog only";
    // A second purchase going through in this time would show as 240 coins instead of 120.
    Seconds(1.2);
    EXPECT_EQ(Coins(), before + 120);

    Press("BuyPack5Button");
    Press("StoreCancelButton");
    Seconds(0.2);
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(Coins(), before + 120);
    EXPECT_TRUE(Debug::HasLine("PurchaseFailureReason: UserCancelled"));
}

TEST_F(ShopTest, APurchaseConfirmedAfterTheShopClosedStillCredits) {
    OpenShop();
    int before = Coins();
    Press("BuyPack2Button");
    GameObject::Find("ShopPopupMap(Clone)")->GetComponent<Popup>()->Close();
    // Waits until the popup is really gone, which shows that the credit does not rely on the shop
    // that began the purchase.
    Seconds(1);
    ASSERT_EQ(GameObject::Find("ShopPopupMap(Clone)"), nullptr);
    Press("StoreConfirmButton");
    EXPECT_EQ(Coins(), before + 256);
    EXPECT_EQ(SavedCoins(), before + 256);
}

TEST_F(ShopTest, ADialogLeftOpenWhenTheSceneChangesBuysNothing) {
    OpenShop();
    int before = Coins();
    Press("BuyPack4Button");
    ASSERT_TRUE(DialogOpen());
    // Loading the scene again drops the open purchase. The one made afterwards adds exactly 800,
    // so the dropped one is not paid along with it.
    OpenMap();
    EXPECT_FALSE(LocalStore::Instance().purchasePending());
    EXPECT_EQ(Coins(), before);
    OpenShop();
    Press("BuyPack4Button");
    Press("StoreConfirmButton");
    EXPECT_EQ(Coins(), before + 800);
}

TEST_F(ShopTest, TheAquariumCoinButtonOpensTheShopAndItsLabelFollows) {
    PlayerPrefs::SetInt("TUTORIAL_HOCA", 7);
    ASSERT_TRUE(SceneManager::LoadSceneNow(kMainMenuScene));
    Seconds(0.2);
    int before = Coins();
    Press("CoinButton");
    Seconds(0.5);
    ASSERT_NE(GameObject::Find("ShopPopupMap(Clone)"), nullptr);
    Press("BuyPack3Button");
    Press("StoreConfirmButton");
    EXPECT_EQ(Coins(), before + 436);
    // In the aquarium the coin label is held by this control and not by the map's CoinBar, so it
    // is read from there.
    auto* control = GameObject::Find(TutorialHoCaControl::kObjectName)->GetComponent<TutorialHoCaControl>();
    EXPECT_EQ(control->TextCoin->GetComponent<Text>()->text, std::to_string(before + 436));
}

// A store that never becomes ready.
class NoStore : public StoreService {
public:
    // Never answers the listener, neither with success nor with failure, which keeps the purchase
    // code in its uninitialised state.
    void Initialize(IStoreListener* listener, const ConfigurationBuilder&) override {}
    std::string platform() const override { return "Linux"; }
};

TEST_F(ShopTest, BeforeTheStoreIsReadyABuyIsOnlyLogged) {
    NoStore store;
    // The service keeps working through a pointer to this local object, so LocalStore has to be
    // installed again before the test returns.
    StoreService::Install(&store);
    OpenShop();
    int before = Coins();
    Press("BuyPack1Button");
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(Coins(), before);
    EXPECT_TRUE(Debug::HasLine("BuyProductID FAIL. Not initialized."));
    IAPManager::RestorePurchases();
    EXPECT_TRUE(Debug::HasLine("RestorePurchases FAIL. Not initialized."));
    LocalStore::InstallLocalStore();
}

TEST_F(ShopTest, ProductIdentifiersMatchExactly) {
    EXPECT_EQ(IAPManager::CoinsOf("com.nuvex.pondara.iap.2.99"), 436);
    EXPECT_EQ(IAPManager::CoinsOf("com.nuvex.pondara.iap.4.99"), 1200);
    // Upper case or a trailing space is enough to miss: identifiers are neither folded nor
    // trimmed, and one that matches no pack is worth 0 coins.
    EXPECT_EQ(IAPManager::CoinsOf("COM.NUVEX.PONDARA.IAP.2.99"), 0);
    EXPECT_EQ(IAPManager::CoinsOf("com.nuvex.pondara.iap.2.99 "), 0);
    OpenShop();
    // Empties the log first, so the line found below can only come from this call. The store is
    // ready this time, hence the platform message and not the one about initialisation.
    Debug::ClearLines();
    IAPManager::RestorePurchases();
    EXPECT_TRUE(Debug::HasLine("RestorePurchases FAIL. Not supported on this platform. Current = Linux"));
}

}  // namespace
}  // namespace pondara::test
