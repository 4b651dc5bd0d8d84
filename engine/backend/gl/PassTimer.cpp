/*
 * Adds up wall time, processor time and primitives for each named pass. BeginFrame takes the
 * starting readings; each Lap charges the difference since then to its pass and makes its own
 * readings the next start. Lap therefore belongs after BeginFrame, and work after a frame's last
 * Lap is left out. The destructor prints the means without calling GL.
 */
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

// Desktop GL counts the primitives a pass generates; OpenGL ES 3.0 has no such query.
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
void BeginCount(unsigned&) {}
double EndCount(unsigned) {
    return 0;
}
#else
// The query is made at first use, so constructing a timer needs no GL context.
void BeginCount(unsigned& query) {
    if (query == 0) glGenQueries(1, &query);
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
}
// Must run before the next BeginCount, as GL allows one active query per target.
double EndCount(unsigned query) {
    if (query == 0) return 0;  // none begun yet
    glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint count = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &count);
    return count;
}
#endif

}  // namespace

PassTimer::PassTimer() {
    const char* flag = std::getenv("GALLOP_PASS_TIMES");
    // Unset, empty and "0" leave it off; other values turn it on.
    enabled_ = flag && *flag && std::strcmp(flag, "0") != 0;
}

PassTimer::~PassTimer() {
    if (!enabled_ || frames_ == 0) return;
    std::fprintf(stderr,
                 "pass times over %ld frames (ms a frame, wall/processor; triangles a frame):", frames_);
    for (const Mean& m : Means())
        std::fprintf(stderr, " %s %.2f/%.2f %.0f", m.pass.c_str(), m.wallMs, m.cpuMs, m.triangles);
    std::fprintf(stderr, "\n");
}

void PassTimer::BeginFrame() {
    if (!enabled_) return;
    EndCount(query_);  // what ran between the last frame's last lap and this frame belongs to no pass
    glFinish();
    ++frames_;
    last_ = Clock::now();
    lastCpu_ = ProcessCpuMs();
    BeginCount(query_);
}

void PassTimer::Lap(const char* pass) {
    if (!enabled_) return;
    double triangles = EndCount(query_);
    glFinish();
    Clock::time_point now = Clock::now();
    double cpu = ProcessCpuMs();
    double ms = std::chrono::duration<double, std::milli>(now - last_).count();
    double cpuMs = cpu - lastCpu_;
    last_ = now;
    lastCpu_ = cpu;
    BeginCount(query_);
    // A name used twice in a frame adds to one total.
    for (Mean& m : totals_)
        if (m.pass == pass) {
            m.wallMs += ms;
            m.cpuMs += cpuMs;
            m.triangles += triangles;
            return;
        }
    totals_.push_back({pass, ms, cpuMs, triangles});
}

std::vector<PassTimer::Mean> PassTimer::Means() const {
    std::vector<Mean> means(totals_);
    // Divides by all frames, not just those in which the pass ran: 4 ms in half of them shows as 2
    // ms. Before the first frame it divides by 1.
    const double frames = static_cast<double>(frames_ > 0 ? frames_ : 1);
    for (Mean& m : means) m.wallMs /= frames, m.cpuMs /= frames, m.triangles /= frames;
    return means;
}
