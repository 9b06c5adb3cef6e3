// Leaks the leak checker must not count against the game, built into every
// test executable (the checker asks for this function by name).
//
// libdbus keeps buffers for the life of the process once SDL's video start
// has looked for the session bus (its x11 and wayland drivers do); they are
// the library's to keep, and no call of ours gives them back.

extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
