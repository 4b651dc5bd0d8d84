#pragma once
// Work a module does at the start of every frame, before the components' updates: polling the
// network, pumping a platform SDK's event queue, handing the sound knobs to the output. A module
// adds its phase once, where it lives (at static initialisation is fine); the frame loop runs them
// stage by stage without knowing who they are. Phases stay across engine resets, as component
// registrations do.

class FramePhases {
public:
    // In frame order. Within a stage, phases run in the order they were added.
    enum class Stage {
        Network,  // transfers advance; finished requests complete
        Sdk,      // platform SDKs raise the events they queued on earlier frames
        Output,   // state set on the game side reaches the devices
    };

    // Adds `phase` to `stage` (once per process; adding the same phase again does nothing).
    // Returns true, so a file can add its phase in a static initialiser.
    static bool Add(Stage stage, void (*phase)());
    static void Run();  // the frame loop: every phase, stage by stage
};
