#pragma once
// Markers on the parts of a scroll view; they carry no behaviour.
#include <vector>

#include "platform/object.h"

namespace pondara {

class Image;

class UIScrollContent : public Component {
public:
    std::vector<Ref<Image>> images;  // listed by the scene; nothing reads them
};

class UIScrollViewport : public Component {};

}  // namespace pondara
