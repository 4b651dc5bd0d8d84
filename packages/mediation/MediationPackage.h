#pragma once
// The ad-mediation SDK as a package: its state joins the engine context and its event pump joins
// the frame. The application calls this once before the first scene; calling it again does nothing.

void RegisterMediation();
