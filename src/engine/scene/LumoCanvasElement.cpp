#include "engine/scene/LumoCanvasElement.h"

void LumoCanvasElement::SetCanvas(LumoCanvas* canvas) {
    canvas_.Attach(canvas);
    CanvasChanged();
}

void LumoCanvasElement::SetCanvasRef(const LumoCanvasRef& reference) {
    canvas_.Refer(reference);
    CanvasChanged();
}

void LumoCanvasElement::CanvasChanged() {
    MarkChanged();
    // A new size moves the far edges.
    LumoDepthSorter* sorter = GetParent() ? nullptr : GetSiblingSorter();
    if (sorter && sorter->GetMode() != LumoSortMode::ByZ) sorter->MarkDirty();
}
