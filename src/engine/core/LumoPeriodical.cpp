#include "engine/core/LumoPeriodical.h"

namespace {

constinit std::weak_ptr<LumoSafeList<LumoPeriodical>> periodicals;

}  // namespace

LumoPeriodical::LumoPeriodical() : list_(periodicals.lock()) {
    if (!list_) periodicals = list_ = std::make_shared<List>();
    position_ = list_->Append(this);
}

LumoPeriodical::~LumoPeriodical() { list_->Erase(position_); }

void LumoPeriodical::RunAll() {
    const std::shared_ptr<List> list = periodicals.lock();
    if (!list) return;
    List::Walk walk(*list);
    while (LumoPeriodical* periodical = walk.Next())
        if (!periodical->paused_) periodical->SpendTime();
}
