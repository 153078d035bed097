// Entry point; the command line is handled by the app layer.
#include <cstdio>

int main() {
  std::puts("shiftform " SHIFTFORM_VERSION);
  return 0;
}
