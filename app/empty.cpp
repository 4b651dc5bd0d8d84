// Keeps the library targets valid while their folders are still empty.
