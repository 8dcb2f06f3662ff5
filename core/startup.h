// The program's start-up and shut-down around the outer loop.
#pragma once

// Everything up to the outer loop; -1 when the platform cannot start.
int StartUp();
// Writes the bindings and shuts the platform down.
void ShutDown();
