#pragma once
// The process-wide timer pool. Made once at start-up from the built-in template "CodePoolManager"
// and kept across scene loads; its members are made in its first frame and reused.

#include <vector>

#include "core/CodePool.h"
#include "core/StaticInstance.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/scene/Template.h"

// Its class-wide Instance is the StaticInstance one: the manager created last.
class CodePoolManager : public StaticInstance<CodePoolManager> {
public:
    int32_t numberOfCodeNeedForPooling = 0;   // members made at first; also how many the search looks at
    TemplateRef<CodePool> codePool;           // the template members are made from
    std::vector<Handle<CodePool>> codePools;  // every member, in creation order

    static void Register(ClassBinder<CodePoolManager>& c);

    void Start() override;                // first frame: makes the members
    void OnApplicationQuit() override {}  // the pool stays to the end: pending waits still run

    // Runs `action` after `delay` seconds of game time on a pool member.
    void Wait(float delay, CodePool::Action action);
    void Executer(float delay, float duration, CodePool::Progress myVariableResult,
                  CodePool::Action actionforDuration, CodePool::Action afterDuration);
    void Executer(float delay, float duration, CodePool::Progress myVariableResult,
                  CodePool::Action onStartDuration, CodePool::Action actionforDuration,
                  CodePool::Action afterDuration);
    void Executer(float delay, float duration, CodePool::Progress myVariableResult,
                  CodePool::Action onStartDuration, CodePool::Action actionforDuration,
                  CodePool::Action afterHalfDuration, CodePool::Action afterDuration);

private:
    CodePool* DelayBeginHere();  // the lowest free member; a new busy one when all are busy
    void GenerateCodePool();     // the initial members
    CodePool* MakeMember();

    bool generated_ = false;
};
