#pragma once

/// How much a renderer draws in a frame. All modes leave the same picture.
enum class LumoRenderMode {
    Full = 0,             ///< The whole background and every element.
    AllElements = 1,      ///< Every element, over the background repainted where elements were.
    ChangedElements = 2,  ///< The elements that changed, and whole, those that they touch, and so on.
    ChangedParts = 3,     ///< The elements that changed, and of the others only the parts in the dirty area.
};
