/*
 * Answers purchase requests from a catalogue resource and a yes/no dialog. Initialize matches the
 * configured product ids against the catalogue and reports to the listener. InitiatePurchase marks
 * one product as pending and builds the dialog. Its buttons, or its destruction, lead through
 * Confirm or Cancel to Finish, which tells the listener the outcome. pending_ ties these steps
 * together: one purchase is open at a time, and the first answer closes it.
 */
#include "services/local_store.h"

#include <nlohmann/json.hpp>

#include "platform/animator.h"
#include "platform/graphics.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/text.h"
#include "ui/animated_button.h"
#include "ui/popup_kit.h"

namespace pondara {

namespace {

// The confirmation dialog. Removed with its scene, it counts as a cancelled purchase.
class StoreDialog : public Component {
public:
    // When Finish itself destroys the dialog, pending_ is already false and this call does
    // nothing. It counts only when something else removes the dialog while its purchase is still
    // open.
    void OnDestroy() override { LocalStore::Instance().Cancel(); }
};

// A bold line of words that wraps, in ink unless `color` is given.
Text* Line(const std::string& name, Transform* parent, const std::string& text, float size, Vec2 box, Vec2 position,
           Color color = PopupKit::kInk) {
    Text* label = PopupKit::InkLabel(name, parent, text, size, box, position);
    label->color = color;
    label->wrap = true;
    return label;
}

// The callback captures only which method to call and looks the store up when pressed.
AnimatedButton* DialogButton(const std::string& name, Transform* parent, const std::string& picture, Vec2 position,
                             void (LocalStore::*answer)()) {
    return PopupKit::PictureButton(name, parent, picture, {220, 80}, position,
                                   [answer] { (LocalStore::Instance().*answer)(); });
}

// Returns null, with nothing built, when there is no object named "Canvas"; InitiatePurchase then
// ends the purchase.
GameObject* BuildDialog(const Product& product) {
    GameObject* canvas = GameObject::Find("Canvas");
    if (!canvas) return nullptr;
    GameObject* dim = Ui::CreateStretched(LocalStore::kDialogName, &canvas->transform());
    auto* shade = dim->AddComponent<Image>();  // takes every press behind the dialog
    shade->sprite = Sprite::Solid(Color::White());
    shade->color = Color{0.02f, 0.04f, 0.1f, 0.7f};
    dim->AddComponent<StoreDialog>();
    Image* panel = Ui::CreateImage("Panel", &dim->transform(), "Art/UI/panel_small", {600, 420}, {0, 0});
    Transform* p = &panel->transform();
    Line("Header", p, "Store stand-in", 40, {540, 56}, {0, 150});
    Line("Notice", p, "This stands in for the platform's store. No money is involved.", 26, {520, 80}, {0, 85},
         Color::Rgb(150, 40, 40));
    Line("Question", p, "Buy " + product.title + " for " + product.localizedPriceString + "?", 36, {520, 100}, {0, -5});
    AnimatedButton* cancel =
        DialogButton("StoreCancelButton", p, "Art/UI/button_wide_orange", {-130, -130}, &LocalStore::Cancel);
    Line("CancelText", &cancel->transform(), "Cancel", 32, {200, 50}, {0, 4}, Color::White());
    DialogButton("StoreConfirmButton", p, "Art/UI/button_wide_buy", {130, -130}, &LocalStore::Confirm);
    return dim;
}

}  // namespace

LocalStore& LocalStore::Instance() {
    // Never destroyed: dialogs removed at the very end of the run may still answer it.
    static LocalStore* store = new LocalStore;
    return *store;
}

void LocalStore::InstallLocalStore() { StoreService::Install(&Instance()); }

void LocalStore::Initialize(IStoreListener* listener, const ConfigurationBuilder& configuration) {
    listener_ = listener;
    products_.clear();
    nlohmann::json catalogue;
    // With exceptions turned off, text that does not parse gives a discarded value. That is not an
    // object, so it meets the same error as a missing resource.
    if (auto text = Resources::LoadText(kCatalogueResource)) catalogue = nlohmann::json::parse(*text, nullptr, false);
    if (!catalogue.is_object() || !catalogue.contains("products") || !catalogue["products"].is_array())
        Debug::LogError(std::string("Local store: no product list in ") + kCatalogueResource);
    bool any = false;
    // Each configured product enters products_ in configuration order, listed in the catalogue or
    // not. The inner loop does not stop at a match, so of two entries with the same id the later
    // one wins.
    for (const ProductDefinition& definition : configuration.products) {
        Product product;
        product.definition = definition;
        if (catalogue.is_object() && catalogue.contains("products") && catalogue["products"].is_array())
            for (const auto& entry : catalogue["products"])
                if (entry.is_object() && entry.value("id", "") == definition.id) {
                    product.title = entry.value("title", definition.id);
                    product.localizedPriceString = entry.value("price", "");
                    product.availableToPurchase = true;
                }
        any = any || product.availableToPurchase;
        products_.push_back(product);
    }
    if (!listener) return;
    // One purchasable product is enough: with three ids configured and one in the catalogue, the
    // listener still gets OnInitialized.
    if (!any) {
        listener->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
        return;
    }
    listener->OnInitialized(this, this);
}

// The pointer leads into products_ and is good only until the next Initialize, which clears that
// vector. An unknown id gives null.
const Product* LocalStore::WithID(const std::string& id) const {
    for (const Product& p : products_)
        if (p.definition.id == id) return &p;
    return nullptr;
}

void LocalStore::InitiatePurchase(const Product& product) {
    if (!listener_) return;
    // A second request is refused and leaves the open dialog and pendingProduct_ as they were.
    if (pending_) {
        listener_->OnPurchaseFailed(product, PurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    // Only the caller's id is used: the title, the price and the product delivered come from the
    // store's own list.
    const Product* known = WithID(product.definition.id);
    if (!known || !known->availableToPurchase) {
        listener_->OnPurchaseFailed(product, PurchaseFailureReason::ProductUnavailable);
        return;
    }
    // Set before the dialog is built, because Finish ignores calls while nothing is pending and
    // the failure path below relies on it to reach the listener.
    pending_ = true;
    // A copy, so the product outlives a new Initialize while the dialog is open.
    pendingProduct_ = *known;
    GameObject* dialog = BuildDialog(*known);
    if (!dialog) {
        Debug::LogError("Local store: no interface canvas to ask on");
        Finish(false);
        return;
    }
    dialog_ = Ref<GameObject>(dialog);
}

void LocalStore::Confirm() { Finish(true); }

void LocalStore::Cancel() { Finish(false); }

void LocalStore::Finish(bool bought) {
    if (!pending_) return;
    // Cleared before the dialog goes: its OnDestroy calls Cancel, which would otherwise report a
    // confirmed purchase as cancelled too.
    pending_ = false;
    if (GameObject* dialog = dialog_.get()) Object::Destroy(dialog);
    dialog_ = nullptr;
    if (!listener_) return;
    if (bought)
        listener_->ProcessPurchase(pendingProduct_);
    else
        listener_->OnPurchaseFailed(pendingProduct_, PurchaseFailureReason::UserCancelled);
}

}  // namespace pondara
