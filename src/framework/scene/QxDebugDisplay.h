#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/LumoBitmapFont.h"
#include "engine/scene/LumoRectElement.h"
#include "engine/scene/LumoTextElement.h"
#include "platform/system/MemoryStatus.h"

class QxApplication;
class QxNode;

/// The strip along the top of a scene that shows the frame rate and the free memory. It must go before its scene.
class QxDebugDisplay {
public:
    /// None when the installation has no "debug.lmr", which holds the font.
    static std::unique_ptr<QxDebugDisplay> Create(QxNode& scene);

    QxDebugDisplay(const QxDebugDisplay&) = delete;
    QxDebugDisplay& operator=(const QxDebugDisplay&) = delete;
    ~QxDebugDisplay();

    /// The frame time is in milliseconds.
    void Update(uint32_t frameTime, const platform::MemoryStatus& memory);

private:
    explicit QxDebugDisplay(QxApplication& application);
    void SetUpFont();
    void LinkTo(QxNode& scene);

    QxApplication& application_;
    LumoBitmapFont font_;
    LumoRectElement strip_;
    LumoTextElement frameRateLine_;
    LumoTextElement memoryLine_;
};
