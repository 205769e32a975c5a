/*
 * Reads or writes the string of a label's Text component; writing adds the component when it is
 * absent, reading leaves the object unchanged.
 */
#include "aquarium/labels.h"

#include "platform/widgets/text.h"

namespace pondara {

void SetLabelText(GameObject* label, const std::string& text) {
    if (!label) return;
    Text* t = label->GetComponent<Text>();
    if (!t) t = label->AddComponent<Text>();
    t->SetText(text);
}

std::string GetLabelText(GameObject* label) {
    if (!label) return {};
    Text* t = label->GetComponent<Text>();
    return t ? t->text : std::string();
}

}  // namespace pondara
