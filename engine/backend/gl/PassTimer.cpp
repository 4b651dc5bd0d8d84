#include "engine/backend/gl/PassTimer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/backend/gl/Gl.h"

namespace {

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

}  // namespace

PassTimer::PassTimer() {
    const char* flag = std::getenv("GALLOP_PASS_TIMES");
    enabled_ = flag && *flag && std::strcmp(flag, "0") != 0;
}

PassTimer::~PassTimer() {
    if (!enabled_ || frames_ == 0) return;
    std::fprintf(stderr, "pass times over %ld frames (ms a frame, wall/processor):", frames_);
    for (const Mean& m : Means()) std::fprintf(stderr, " %s %.2f/%.2f", m.pass.c_str(), m.wallMs, m.cpuMs);
    std::fprintf(stderr, "\n");
}

void PassTimer::BeginFrame() {
    if (!enabled_) return;
    glFinish();
    ++frames_;
    last_ = Clock::now();
    lastCpu_ = ProcessCpuMs();
}

void PassTimer::Lap(const char* pass) {
    if (!enabled_) return;
    glFinish();
    Clock::time_point now = Clock::now();
    double cpu = ProcessCpuMs();
    double ms = std::chrono::duration<double, std::milli>(now - last_).count();
    double cpuMs = cpu - lastCpu_;
    last_ = now;
    lastCpu_ = cpu;
    for (Mean& m : totals_)
        if (m.pass == pass) {
            m.wallMs += ms;
            m.cpuMs += cpuMs;
            return;
        }
    totals_.push_back({pass, ms, cpuMs});
}

std::vector<PassTimer::Mean> PassTimer::Means() const {
    std::vector<Mean> means(totals_);
    const double frames = static_cast<double>(frames_ > 0 ? frames_ : 1);
    for (Mean& m : means) m.wallMs /= frames, m.cpuMs /= frames;
    return means;
}
