#pragma once
// Calls into the system that may wait for the disk for as long as it likes:
// a flush, the freeing of many blocks (a shortened file, a removed one). On
// a busy disk one such call has been seen to take a fifth of a second and
// more, also in the commit of a single row, and the engine makes them from
// inside its statements, where no turn of the window can come. While the
// program has its window (and inside a long operation) they run on a thread
// beside the window instead, one at a time. Inside a long operation (a
// watched statement that has run long included) the window keeps the
// operation's turns while it waits for one. A small commit's call outside
// one gives the window no turn at all: it waits as for a call on its own
// thread, nothing of it runs (no input, timer, posted event or change of
// the window's size), and what the user does meanwhile stays queued in the
// window system and runs after the commit, in its order. The program's steps keep
// their order: the caller goes on only once the call has returned. Before
// the window exists, during a turn of the window and in a child process
// made by fork they run at once, where they are.
#include <functional>

// What a call does to its file.
enum class DiskCallKind { Flush, Shortening, Close, Removal };

// Runs `call` beside the window where that is due (see above), else at
// once; its result. fileKind: for a call of the engine's file layer, the
// place of the kind of file (ProgramVfsName) it is made on; -1 otherwise.
int DiskCall(const std::function<int()>& call, DiskCallKind kind, int fileKind = -1);

// True on the window's thread while a call runs beside the window: the
// window only has its turns then (inside a long operation), and nothing it
// runs may reach the store (a statement is refused, see Database).
bool DiskCallPending();

// The name of the engine's file layer that the program's connections use:
// the system's own, with its flushes, shortenings and removals (and the
// closing of a file that goes when closed) made through DiskCall. Registered
// with the engine at the first call.
const char* ProgramVfsName();

// Tests: called by DiskCall with the call's kind and its fileKind, on the
// thread the call runs on, before it runs; nullptr: none.
void SetDiskCallObserverForTests(void (*observer)(DiskCallKind kind, int fileKind));
