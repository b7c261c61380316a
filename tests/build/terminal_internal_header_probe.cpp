// Built only by the test that expects its build to fail: ui may not see the terminal's
// key decoder.
#include "terminal/internal/key_decoder.h"

int main() { return 0; }
