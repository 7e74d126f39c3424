#pragma once

namespace fuzz {

/// Writes sound inputs for each target, into a folder of its name under the current one.
void WriteSeeds();

}  // namespace fuzz
