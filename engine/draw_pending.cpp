// Weak placeholders for what the display code uses from files that have not
// landed yet; each real definition replaces its placeholder at link time.
// This file is deleted once every name below has its real definition.
#define PENDING __attribute__((weak))

// Whether the display set-up confines the cursor; 0 in every build.
PENDING int confineCursor = 0;
