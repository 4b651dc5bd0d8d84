#pragma once
// Registers the engine's own component types (UI widgets, colliders) with the registry.

void RegisterEngineComponents();
