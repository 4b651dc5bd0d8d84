#pragma once
// Registers the engine's own component types (UI widgets, input controls, physics,
// render data) with the registry.

void RegisterEngineComponents();
