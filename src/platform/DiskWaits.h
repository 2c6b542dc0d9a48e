#pragma once
// Calls into the system that may wait for the disk for as long as it likes:
// a flush, the freeing of many blocks (a shortened file, a removed one). On
// a busy disk one such call has been seen to take a fifth of a second and
// more, and the engine makes them from inside its statements, where no turn
// of the window can come. Inside a long operation (or a watched statement
// that runs long) they run beside the window instead, which keeps its turns
// until they return; elsewhere they run at once, as before.
#include <functional>

// Runs `call`, giving the window its turns meanwhile where they are due
// (EngineTurnsDue); its result. fileKind: for a call of the engine's file
// layer, the place of the kind of file (ProgramVfsName) it is made on;
// -1 otherwise.
int DiskCall(const std::function<int()>& call, int fileKind = -1);

// The name of the engine's file layer that the program's connections use:
// the system's own, with its flushes, shortenings and removals (and the
// closing of a file that goes when closed) made through DiskCall. Registered with the engine at the first
// call.
const char* ProgramVfsName();

// Tests: called by DiskCall with its fileKind, on the thread the call runs
// on, before it runs; nullptr: none.
void SetDiskCallObserverForTests(void (*observer)(int));
