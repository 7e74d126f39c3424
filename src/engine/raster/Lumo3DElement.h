#pragma once

#include <span>

#include "engine/raster/Lumo3DVertex.h"

class Lumo3DMaterial;

/// A convex polygon, drawn as the fan of triangles (0, i, i + 1).
///
/// Drawing consumes the vertices: their u and v are rewritten, and so are their colours under black fog. Hand in fresh
/// ones for every draw.
struct Lumo3DElement {
    const Lumo3DMaterial* material = nullptr;
    std::span<Lumo3DVertex> vertices;
    float transparency = 0;  ///< 0 is opaque, 1 and above invisible.
    bool gouraud = false;    ///< Without it, vertex 0 lights the whole polygon.
};
