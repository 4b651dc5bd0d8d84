#pragma once
// Where a frame's time goes, pass by pass, for tuning the renderer: with GALLOP_PASS_TIMES set, each
// Lap waits for the GPU to finish what was sent since the last one (glFinish) and adds the time to its
// pass; at exit the mean of each pass a frame is printed to the standard error. Unset (the default)
// it costs a branch a lap and changes nothing. Waiting stops the driver overlapping one pass with the
// next, so the laps add up to more than an unmeasured frame takes: read them as shares. Beside the
// wall time each pass gets the processor time the whole process spent in it (the driver's threads
// that rasterise included), which a busy machine sways less, and (on desktop GL, which can count
// them) the triangles the pass sent: a software GPU shades and bins them on the game's own thread.

#include <chrono>
#include <string>
#include <vector>

class PassTimer {
public:
    PassTimer();
    ~PassTimer();  // prints the means when enabled
    PassTimer(const PassTimer&) = delete;
    PassTimer& operator=(const PassTimer&) = delete;

    bool enabled() const { return enabled_; }
    void BeginFrame();
    void Lap(const char* pass);  // the time since the last lap (or the frame's start) is this pass's

    struct Mean {
        std::string pass;
        double wallMs, cpuMs;  // a frame
        double triangles;      // a frame; 0 where the context cannot count them
    };
    std::vector<Mean> Means() const;  // in the order the passes first ran

private:
    using Clock = std::chrono::steady_clock;
    bool enabled_ = false;
    long frames_ = 0;
    Clock::time_point last_;
    double lastCpu_ = 0;
    unsigned query_ = 0;        // counts the primitives of the pass under way
    std::vector<Mean> totals_;  // all frames
};
