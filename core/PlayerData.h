#pragma once
// The save record's entry for one horse.

#include <cstdint>

struct PlayerData {
    bool isUnlocked = false;   // the horse may be played
    int32_t watchedVideo = 0;  // rewarded videos watched for this horse

    // An entry for reading from JSON.
    PlayerData() = default;
    // An entry with both fields set.
    PlayerData(bool isUnlocked, int32_t watchedVideo) : isUnlocked(isUnlocked), watchedVideo(watchedVideo) {}

    // Names the members for the JSON binding, in file order.
    template <class B>
    void Bind(B& b) {
        b("isUnlocked", isUnlocked);
        b("watchedVideo", watchedVideo);
    }
};
