#pragma once

/// Hides nest: the cursor shows again with the last matching show. A show too many is ignored.
void LumoHideCursor();
void LumoShowCursor();
