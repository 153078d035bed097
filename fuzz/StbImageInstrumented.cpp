// The picture decoder itself, compiled into the image harness. The game links the system's
// prebuilt stb library, which the fuzzer can neither steer (no coverage) nor watch (no
// AddressSanitizer checks on its reads and writes); this copy, built with the harness, takes its
// place in the harness only.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
