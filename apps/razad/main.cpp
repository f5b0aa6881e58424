// The launcher: plays the phone's role for the application.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "demo") == 0) {
    std::puts("Razad Ezed: the simulated home is not wired up yet.");
    return 0;
  }
  std::puts("usage: razad demo | razad script FILE");
  return argc > 1 ? 2 : 0;
}
