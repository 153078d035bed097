// Under LeakSanitizer: allocations the display stack keeps for the whole process (D-Bus, X11,
// Mesa and its LLVM JIT, SDL's video drivers) are not leaks of the game.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:libX11.so\n"
         "leak:libxcb.so\n"
         "leak:libGLX_mesa.so\n"
         "leak:libGLdispatch.so\n"
         "leak:swrast_dri.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libSDL2\n";
}
