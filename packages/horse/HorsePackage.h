#pragma once
// The horse as a package: the rider's input, the gait controller, its animator and the camera that
// follows it, registered with the component registry. The application calls this once.

void RegisterHorse();
