// Built only by the test that expects its build to fail: ui may not see how the platform
// replaces a file.
#include "platform/internal/safe_replace.h"

int main() { return 0; }
