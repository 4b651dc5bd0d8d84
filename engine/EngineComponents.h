#pragma once
// Registers the engine's own component types (UI widgets, input controls, physics,
// render data, sound and video players) with the registry.

void RegisterEngineComponents();
