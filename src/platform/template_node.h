#pragma once
// A data template as read once (see Templates), shared by the code that copies it and the pool
// that puts kept copies back.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/object.h"

namespace pondara {

// One object of a data template as read once: what BuildFromData would look up on every copy.
struct TemplateNode {
    struct Part {
        std::string type;
        const nlohmann::json* params = nullptr;
        mutable const ComponentRegistry::Factory* factory = nullptr;  // found on first use
        // The first copy's component as loaded, when its type can be copied: later copies
        // start from it instead of reading `params` again.
        mutable std::shared_ptr<const Component> prototype;
        mutable bool prototypeTried = false;
    };
    bool described = false;  // the data is an object (anything else builds nothing)
    std::string name;        // children only
    std::optional<std::string> tag;
    const nlohmann::json* position = nullptr;
    std::optional<float> rotation;
    const nlohmann::json* scale = nullptr;
    std::vector<Part> parts;  // the sprite first, then the components in order
    std::vector<TemplateNode> children;
    bool startsInactive = false;
};

}  // namespace pondara
