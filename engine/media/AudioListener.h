#pragma once
// The game's global sound controls: master volume and a global pause of every playing source.

class AudioListener {
public:
    static inline float volume = 1;    // master volume, 0..1
    static inline bool pause = false;  // while true every source is silent and holds its place
};
