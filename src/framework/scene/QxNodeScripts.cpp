/*
 * Scripts live here in one registry that all scenes share, and each lookup by name goes through
 * FindScript. LoadScript enters a script, RunScript runs one that is already entered, and stopping
 * leaves the entry in place until one of the delete functions erases it.
 */
#include <map>

#include "engine/core/LumoLog.h"
#include "framework/scene/QxNode.h"
#include "framework/script/QxScript.h"
#include "platform/system/Ascii.h"
#include "platform/system/ProcessWide.h"

namespace {

using ScriptsByName = std::map<std::string, std::unique_ptr<QxScript>, platform::LessIgnoringCase>;

constinit platform::ProcessWide<ScriptsByName> QxScriptRegistry;

}  // namespace

QxScript* QxNode::FindScript(std::string_view name) {
    const auto found = QxScriptRegistry->find(name);
    return found == QxScriptRegistry->end() ? nullptr : found->second.get();
}

// A script that is already registered counts as loaded and is not read again. One that fails to
// load is dropped unregistered, so a later call tries afresh.
bool QxNode::LoadScript(std::string_view name) {
    LumoLog("ScriptStarted - %s\n", std::string(name).c_str());
    if (FindScript(name)) return true;
    auto script = std::make_unique<QxScript>(name, *this);
    if (!script->IsLoaded()) return false;
    QxScriptRegistry->emplace(name, std::move(script));
    return true;
}

bool QxNode::RunScript(std::string_view name) {
    QxScript* script = FindScript(name);
    if (!script) return false;
    ScriptStarting(script->GetName());
    script->Run(*this);
    return true;
}

bool QxNode::StartScript(std::string_view name) { return LoadScript(name) && RunScript(name); }

bool QxNode::IsScriptRunning(std::string_view name) {
    const QxScript* script = FindScript(name);
    return script && !script->IsFinished();
}

// The script gets the scene that makes this call, which need not be the one that loaded it.
void QxNode::StopScript(std::string_view name) {
    if (QxScript* script = FindScript(name)) script->Stop(*this);
}

void QxNode::StopAllScripts() {
    for (auto& [name, script] : *QxScriptRegistry) script->Stop(*this);
}

// False can also come from the script's own setter, not just from an unknown script name.
bool QxNode::SetScriptString(std::string_view script, std::string_view variable, std::string_view text) {
    QxScript* found = FindScript(script);
    return found && found->SetStringVariable(variable, text);
}

bool QxNode::SetScriptNumber(std::string_view script, std::string_view variable, float number) {
    QxScript* found = FindScript(script);
    return found && found->SetNumberVariable(variable, number);
}

LumoPeriodical::Due QxNode::GetScriptsDue() {
    // Starting from Never means that an empty registry asks for no turn at all.
    Due due = Due::Never();
    for (const auto& [name, script] : *QxScriptRegistry) due = Earliest(due, script->GetDue());
    return due;
}

void QxNode::DeleteFinishedScripts() {
    std::erase_if(*QxScriptRegistry, [](const auto& entry) { return entry.second->IsFinished(); });
}

// Scripts that are not scene-bound stay registered, whether finished or not.
void QxNode::DeleteSceneBoundScripts() {
    std::erase_if(*QxScriptRegistry, [](const auto& entry) { return entry.second->IsSceneBound(); });
}

void QxNode::DeleteAllScripts() { QxScriptRegistry.Reset(); }
