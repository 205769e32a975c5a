#pragma once
// What the coin shop asks of the platform's in-app purchase service, shaped like a store SDK: a
// configuration of products, initialisation with a listener, a controller that looks products up
// and starts purchases, and an extension that restores purchases where the platform has one.
// Results arrive later, on the main thread, through the listener. The services install the
// implementation at start-up; with nothing installed the store never becomes ready.
#include <functional>
#include <string>
#include <vector>

namespace pondara {

enum class ProductType { Consumable, NonConsumable, Subscription };

struct ProductDefinition {
    std::string id;               // the game's identifier
    std::string storeSpecificId;  // the store's own identifier (the same unless the store maps it)
    ProductType type = ProductType::Consumable;
};

struct Product {
    ProductDefinition definition;
    bool availableToPurchase = false;
    std::string title;                 // from the store
    std::string localizedPriceString;  // from the store, e.g. "$0.99"
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};
// What the game tells the store about a delivered purchase: consumed, or to be confirmed later.
enum class PurchaseProcessingResult { Complete, Pending };

const char* ToString(InitializationFailureReason reason);
const char* ToString(PurchaseFailureReason reason);

class IStoreController {
public:
    virtual ~IStoreController() = default;
    // The product with this identifier, or null.
    virtual const Product* WithID(const std::string& id) const = 0;
    virtual std::vector<Product> all() const = 0;
    // Starts a purchase; the answer comes through the listener.
    virtual void InitiatePurchase(const Product& product) = 0;
};

// Apple's restore of earlier transactions; `done` gets whether the request went through.
class IAppleExtensions {
public:
    virtual ~IAppleExtensions() = default;
    virtual void RestoreTransactions(std::function<void(bool)> done) = 0;
};

class IExtensionProvider {
public:
    virtual ~IExtensionProvider() = default;
    // Null on platforms without Apple's store.
    virtual IAppleExtensions* GetAppleExtensions() = 0;
};

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(IStoreController* controller, IExtensionProvider* extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const Product& product) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

struct ConfigurationBuilder {
    std::vector<ProductDefinition> products;
    ConfigurationBuilder& AddProduct(const std::string& id, ProductType type) {
        products.push_back({id, id, type});
        return *this;
    }
};

class StoreService {
public:
    virtual ~StoreService() = default;
    // Connects to the store; the listener hears OnInitialized or OnInitializeFailed. The listener
    // must live as long as the store connection.
    virtual void Initialize(IStoreListener* listener, const ConfigurationBuilder& configuration) = 0;
    // The platform's name as the purchase code reports it ("Linux", "IPhonePlayer", …).
    virtual std::string platform() const = 0;

    // The installed store, or one that never becomes ready ("PurchasingUnavailable").
    static StoreService& Get();
    static void Install(StoreService* service);
};

}  // namespace pondara
