// A store card's "OWNED" label shows only where neither the buy button nor the lock badge stands.
#include "platform/widgets/text.h"
#include "platform/widgets/widgets_fixture.h"
#include "ui/shown_while_hidden.h"

namespace pondara {
namespace {

using testing::UiTest;

class ShownWhileHiddenTest : public UiTest {};

TEST_F(ShownWhileHiddenTest, ShowsOnlyWhileEveryOtherIsHidden) {
    GameObject* card = Ui::CreateElement("Card", &canvas->transform(), {212, 146});
    Text* owned = Ui::CreateText("Owned", &card->transform(), "OWNED", 24, {180, 44});
    GameObject* button = Ui::CreateElement("Buy", &card->transform(), {140, 44});
    GameObject* lock = Ui::CreateElement("Lock", &card->transform(), {170, 46});
    auto* rule = owned->gameObject()->AddComponent<ShownWhileHidden>();
    rule->others = {Ref<GameObject>(button), Ref<GameObject>(lock)};
    struct Case {
        bool button, lock, shown;
    };
    const Case cases[] = {
        {true, true, false}, {false, true, false}, {true, false, false}, {false, false, true}, {true, false, false}};
    for (const Case& c : cases) {
        button->SetActive(c.button);
        lock->SetActive(c.lock);
        Frame();
        EXPECT_EQ(owned->enabled(), c.shown) << "button " << c.button << ", lock " << c.lock;
    }
    Object::DestroyImmediate(lock);  // a badge removed for good counts as hidden
    button->SetActive(false);
    Frame();
    EXPECT_TRUE(owned->enabled());
}

}  // namespace
}  // namespace pondara
