#pragma once
#include <string_view>

namespace engine {

using EasingFn = double (*)(double);  // progress 0..1 to eased progress

// The standard easing family by name ("inOutQuad", "outBack", "easing.outBounce" ...); unknown names are linear.
EasingFn easing_by_name(std::string_view name);
bool is_known_easing(std::string_view name);

}  // namespace engine
