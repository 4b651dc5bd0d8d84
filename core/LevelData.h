#pragma once
// The save record's entry for one level.

#include <cstdint>

struct LevelData {
    bool isUnlocked = false;   // the level may be played
    int32_t watchedVideo = 0;  // rewarded videos watched for this level

    // An entry for reading from JSON.
    LevelData() = default;
    // An entry with both fields set.
    LevelData(bool isUnlocked, int32_t watchedVideo) : isUnlocked(isUnlocked), watchedVideo(watchedVideo) {}

    // Names the members for the JSON binding, in file order.
    template <class B>
    void Bind(B& b) {
        b("isUnlocked", isUnlocked);
        b("watchedVideo", watchedVideo);
    }
};
