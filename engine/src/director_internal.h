#pragma once
// Engine-private access to the director without creating it (destructors run during teardown).

namespace eng {
class Director;
namespace detail {
Director* currentDirector();
}
}  // namespace eng
