#include "platform/system/ProcessWide.h"

#include <cstdlib>

namespace platform {
namespace {

detail::ProcessWideSlot* youngest = nullptr;
bool shuttingDown = false;

}  // namespace

void ShutDown() {
    shuttingDown = true;
    while (youngest) youngest->Destroy();
    shuttingDown = false;
}

bool IsShuttingDown() { return shuttingDown; }

void detail::ProcessWideSlot::Enlist() {
    [[maybe_unused]] static const int once = std::atexit(ShutDown);
    older_ = std::exchange(youngest, this);
}

void detail::ProcessWideSlot::Delist() {
    ProcessWideSlot** link = &youngest;
    while (*link != this) link = &(*link)->older_;
    *link = older_;
}

}  // namespace platform
