#pragma once

#include <cstdint>

namespace LumoBlit {

/// The instruction sets that the kernels and players are built for, as a mask of Highway's targets.
std::int64_t GetBuiltTargets();
/// The one of them that a kernel or player runs on, were it called now.
std::int64_t GetChosenTarget();

}  // namespace LumoBlit
