/*
 * Hands each timed request to a free pool member and forwards the arguments unchanged. Wait and
 * the Executer overloads all get their member from DelayBeginHere, which makes the initial members
 * if Start has not yet done so. A member's active flag is the only busy mark: it is set here when
 * a member is reused and cleared by the member itself when its run ends.
 */
#include "core/CodePoolManager.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

void CodePoolManager::Register(ClassBinder<CodePoolManager>& c) {
    c.Field("numberOfCodeNeedForPooling", &CodePoolManager::numberOfCodeNeedForPooling);
    c.Field("codePool", &CodePoolManager::codePool);
}

void CodePoolManager::Start() {
    GenerateCodePool();
}

// A member is still active while its action runs, so an action that calls Wait again gets a
// different member.
void CodePoolManager::Wait(float delay, CodePool::Action action) {
    DelayBeginHere()->CallRoutine(delay, std::move(action));
}

void CodePoolManager::Executer(float delay, float duration, CodePool::Progress myVariableResult,
                               CodePool::Action actionforDuration, CodePool::Action afterDuration) {
    DelayBeginHere()->ExecuteThisFor(delay, duration, std::move(myVariableResult),
                                     std::move(actionforDuration), std::move(afterDuration));
}

void CodePoolManager::Executer(float delay, float duration, CodePool::Progress myVariableResult,
                               CodePool::Action onStartDuration, CodePool::Action actionforDuration,
                               CodePool::Action afterDuration) {
    DelayBeginHere()->ExecuteThisFor(delay, duration, std::move(myVariableResult), std::move(onStartDuration),
                                     std::move(actionforDuration), std::move(afterDuration));
}

void CodePoolManager::Executer(float delay, float duration, CodePool::Progress myVariableResult,
                               CodePool::Action onStartDuration, CodePool::Action actionforDuration,
                               CodePool::Action afterHalfDuration, CodePool::Action afterDuration) {
    DelayBeginHere()->ExecuteThisFor(delay, duration, std::move(myVariableResult), std::move(onStartDuration),
                                     std::move(actionforDuration), std::move(afterHalfDuration),
                                     std::move(afterDuration));
}

// Callers use the result without a null test, so a failed creation throws here.
CodePool* CodePoolManager::MakeMember() {
    CodePool* member = Instantiate(codePool, gameObject());
    if (!member) throw std::runtime_error("CodePoolManager: the member template has no CodePool");
    return member;
}

// Called from Start and from each request; the flag makes every call after the first do nothing.
void CodePoolManager::GenerateCodePool() {
    if (generated_) return;
    generated_ = true;
    for (int32_t i = 0; i < numberOfCodeNeedForPooling; ++i) {
        CodePool* member = MakeMember();
        member->gameObject()->SetActive(false);
        codePools.push_back(Handle<CodePool>(member));
    }
}

CodePool* CodePoolManager::DelayBeginHere() {
    // A request before the first frame still finds the regular members.
    GenerateCodePool();
    // The list size bounds the search too, because the count is a public field and can exceed the
    // number of members made. With a count of 3, only indexes 0 to 2 are tried.
    for (int32_t i = 0; i < numberOfCodeNeedForPooling && i < static_cast<int32_t>(codePools.size()); ++i) {
        CodePool* member = codePools[i].Get();
        // A handle may yield null, and such an entry is skipped.
        if (member && !member->gameObject()->activeSelf()) {
            // Marks the member busy before it is returned, so the next request cannot pick it as
            // well.
            member->gameObject()->SetActive(true);
            return member;
        }
    }
    // All busy: an extra member, busy from the start; the search above never reaches it again.
    CodePool* extra = MakeMember();
    codePools.push_back(Handle<CodePool>(extra));
    return extra;
}
