#include <deque>
#include <map>
#include <vector>

#include "engine/core/LumoError.h"
#include "engine/core/LumoLog.h"
#include "framework/anim/Qx2DAnim.h"
#include "framework/application/QxApplication.h"
#include "framework/scene/QxNode.h"
#include "platform/system/Ascii.h"
#include "platform/system/Clock.h"
#include "platform/system/ProcessWide.h"

namespace {

using OwnedAnim = std::unique_ptr<Qx2DAnim>;
using AnimsByName = std::map<std::string, OwnedAnim, platform::LessIgnoringCase>;

constinit platform::ProcessWide<AnimsByName> QxAnimRegistry;
constinit platform::ProcessWide<std::deque<OwnedAnim>> QxAnimReleaseList;

/// Gives up an anim that somebody else deletes.
void Disown(OwnedAnim& anim) { [[maybe_unused]] const Qx2DAnim* theirs = anim.release(); }

Qx2DAnim& Register(OwnedAnim anim) {
    OwnedAnim& entry = (*QxAnimRegistry)[anim->GetName()];
    // The anim that loses its name plays on as its world's own. One that no world has would be lost for good.
    if (entry && entry->GetWorld()) Disown(entry);
    if (entry) QxAnimReleaseList->push_back(std::move(entry));
    entry = std::move(anim);
    return *entry;
}

/// A copy, so that the registry may change while the caller walks it.
std::vector<Qx2DAnim*> RegisteredAnims() {
    std::vector<Qx2DAnim*> anims;
    for (const auto& [name, anim] : *QxAnimRegistry) anims.push_back(anim.get());
    return anims;
}

/// In the whole tree, since a child that has lost its name to an alias is in no registry.
void ForgetOwner(LumoNode& node, const QxNode& scene) {
    if (auto* anim = dynamic_cast<Qx2DAnim*>(&node); anim && anim->GetOwner() == &scene) anim->SetOwner(nullptr);
    for (LumoNode* child : node.GetChildren()) ForgetOwner(*child, scene);
}

}  // namespace

Qx2DAnim* QxNode::FindAnim(std::string_view name) {
    const auto found = QxAnimRegistry->find(name);
    return found == QxAnimRegistry->end() ? nullptr : found->second.get();
}

Qx2DAnim* QxNode::CreateAnim(std::string_view name, std::string_view alias, QxDataBase* directory,
                             QxFileStream* stream) {
    const uint32_t start = platform::Ticks();
    if (name.empty()) return nullptr;
    QxNode* scene = QxCurrentApplication ? QxCurrentApplication->GetCurrentNode() : nullptr;

    Qx2DAnim* anim = alias.empty() ? FindAnim(name) : nullptr;
    if (anim) {
        if (anim->GetOwner() || !scene) return anim;
        scene->PlaceAnim(*anim);
    } else {
        OwnedAnim loaded;
        try {
            loaded = std::make_unique<Qx2DAnim>(QxCurrentApplication, name, nullptr, directory, stream);
        } catch (const LumoError&) {
            LumoLog("Error: Anim %s not found.\n", std::string(name).c_str());
            return nullptr;
        }
        // Registered before it starts: the events of its first frame may ask for it, and must not load it again.
        if (!alias.empty()) loaded->SetName(alias);
        anim = &Register(std::move(loaded));
        if (scene && !directory) scene->PlaceAnim(*anim);
    }

    if (QxLogAnimCreation)
        LumoLog("Anim \"%s\" created in %u milliseconds.\n", anim->GetName().c_str(), platform::TicksSince(start));
    return anim;
}

void QxNode::PlaceAnim(Qx2DAnim& anim) {
    anim.SetOwner(this);
    anim.LinkToWorldAndInvalidate(*this);
    anim.SetPosition(0, 0, anim.GetZ());
    anim.SetSequence(0, true);
}

void QxNode::ReleaseAnim(std::string_view name) {
    OwnedAnim anim = RemoveAnimName(name);
    if (!anim) return;
    anim->SetHidden(true);
    QxAnimReleaseList->push_back(std::move(anim));
}

void QxNode::ReleaseAnim(const Qx2DAnim& anim) { ReleaseAnim(anim.GetName()); }

std::unique_ptr<Qx2DAnim> QxNode::RemoveAnimName(std::string_view name) {
    const auto found = QxAnimRegistry->find(name);
    return found == QxAnimRegistry->end() ? nullptr : std::move(QxAnimRegistry->extract(found).mapped());
}

void QxNode::FlushReleasedAnims() {
    // One at a time, because an anim takes its children along and they may stand in the list as well.
    while (!QxAnimReleaseList->empty()) {
        const OwnedAnim anim = std::move(QxAnimReleaseList->front());
        QxAnimReleaseList->pop_front();
    }
}

void QxNode::ForgetAnim(const Qx2DAnim& anim) {
    if (auto* released = QxAnimReleaseList.Find())
        for (OwnedAnim& held : *released)
            if (held.get() == &anim) Disown(held);

    AnimsByName* registry = QxAnimRegistry.Find();
    if (!registry) return;
    for (auto entry = registry->begin(); entry != registry->end(); ++entry) {
        if (entry->second.get() != &anim) continue;
        Disown(entry->second);
        registry->erase(entry);
        return;
    }
}

void QxNode::UnlinkAndReleaseAnims() {
    for (Qx2DAnim* anim : RegisteredAnims())
        if (anim->GetParent() && anim->GetWorld() == this) anim->LinkToWorldAndInvalidate(*this);

    for (Qx2DAnim* anim : RegisteredAnims()) {
        if (anim->GetWorld()) {
            anim->Unlink();
            ReleaseAnim(*anim);
        }
        // An anim that the game had taken out of the world stays, for the next scene that asks for it.
        ForgetOwner(*anim, *this);
    }
}

void QxNode::DeleteAllAnims() {
    FlushReleasedAnims();
    while (!QxAnimRegistry->empty()) ReleaseAnim(std::string(QxAnimRegistry->begin()->first));
    FlushReleasedAnims();
}
