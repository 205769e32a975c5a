#pragma once
// Text labels of the aquarium's interface, addressed by their objects.
#include <string>

#include "platform/object.h"

namespace pondara {

// Sets the text shown by the label on `label` (nothing when it is gone or has no label).
void SetLabelText(GameObject* label, const std::string& text);
inline void SetLabelText(const Ref<GameObject>& label, const std::string& text) { SetLabelText(label.get(), text); }
// The text it shows now ("" when it is gone or has no label).
std::string GetLabelText(GameObject* label);

}  // namespace pondara
