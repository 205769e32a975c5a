/*
 * Hands out the installed store or, when there is none, a built-in fallback whose Initialize
 * reports PurchasingUnavailable to the listener before it returns. Callers of Get therefore need
 * no null check. The ToString functions turn the listener's failure reasons into text.
 */
#include "ui/store_service.h"

namespace pondara {

namespace {

class NoStore : public StoreService {
public:
    void Initialize(IStoreListener* listener, const ConfigurationBuilder&) override {
        if (listener) listener->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
    }
    std::string platform() const override { return "Linux"; }
};

// Returns the pointer by reference, so that Install writes the same variable Get reads.
StoreService*& Installed() {
    static StoreService* service = nullptr;
    return service;
}

}  // namespace

const char* ToString(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "Unknown";
}

const char* ToString(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled: return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown: return "Unknown";
    }
    return "Unknown";
}

StoreService& StoreService::Get() {
    static NoStore none;
    StoreService* s = Installed();
    return s ? *s : none;
}

// Only the pointer is kept, so the caller's service must outlive its use; null brings the fallback
// back.
void StoreService::Install(StoreService* service) { Installed() = service; }

}  // namespace pondara
