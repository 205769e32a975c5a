#include "aquarium/labels.h"

namespace pondara {

namespace {
// Stands in for the interface's text label until the scene shows real ones.
class PendingLabel : public Component {
public:
    std::string text;
};
}  // namespace

void SetLabelText(GameObject* label, const std::string& text) {
    if (!label) return;
    auto* l = label->GetComponent<PendingLabel>();
    if (!l) l = label->AddComponent<PendingLabel>();
    l->text = text;
}

std::string GetLabelText(GameObject* label) {
    if (!label) return {};
    auto* l = label->GetComponent<PendingLabel>();
    return l ? l->text : std::string();
}

}  // namespace pondara
