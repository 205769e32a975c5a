#pragma once
// A stand-in for the platform's in-app purchase service: no money changes hands. Its products and
// prices come from "Config/local_store.json" (what a store's dashboard would hold); a purchase
// asks the player to confirm in a dialog that says plainly that it is a stand-in, and a
// confirmed purchase is delivered to the listener like a real store's.
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"
#include "ui/store_service.h"

namespace pondara {

class LocalStore : public StoreService, public IStoreController, public IExtensionProvider {
public:
    static inline const char* kCatalogueResource = "Config/local_store.json";
    static inline const char* kDialogName = "StorePurchaseDialog";

    // StoreService
    void Initialize(IStoreListener* listener, const ConfigurationBuilder& configuration) override;
    std::string platform() const override { return "Linux"; }
    // IStoreController
    const Product* WithID(const std::string& id) const override;
    std::vector<Product> all() const override { return products_; }
    void InitiatePurchase(const Product& product) override;
    // IExtensionProvider: this store has no Apple extension.
    IAppleExtensions* GetAppleExtensions() override { return nullptr; }

    // The dialog's answers (its buttons call these).
    void Confirm();
    void Cancel();
    bool purchasePending() const { return pending_; }

    // The one store installed at start-up.
    static LocalStore& Instance();
    static void InstallLocalStore();

private:
    void Finish(bool bought);
    IStoreListener* listener_ = nullptr;
    std::vector<Product> products_;
    bool pending_ = false;
    Product pendingProduct_;
    Ref<GameObject> dialog_;
};

}  // namespace pondara
