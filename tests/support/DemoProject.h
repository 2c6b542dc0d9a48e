#pragma once
// The demo project for trying the evaluation pages without an instrument:
// a motor-configuration project (three-phase, one machine) whose machine is
// a 4-pole 5.5 kW motor of the shipped motor database and whose sets are
// stored as an online run stores them, with their derived values, the
// machine's operating point and the running energies.
#include <QString>
#include <vector>

#include "core/state/SetRecord.h"

// Samples in one round of the demo's load cycle as the simulated instrument
// serves it: each of the cycle's seven levels lasts 20 samples.
constexpr int DemoLoadCycleSamples = 140;

// Makes the project file at path with `sets` sets one second apart under a
// load that steps between no load and a slight overload, the machine read
// from the motor database motorDbPath. The program state must be set up as
// at start-up (defaults, texts, a new project's data). Returns an empty
// string when the file is complete, else what failed.
QString MakeDemoProject(const QString& path, int sets, const QString& motorDbPath);

// The demo's load cycle of `count` sets as an instrument reads it: for set k
// (1-based) the supply's line-to-line voltage and frequency and the active
// and reactive power the demo machine takes (U sum, f sum, P sum, Q sum; the
// other members as MakeDemoProject derives them). The program state must be
// set up as for MakeDemoProject; its machines and configuration are left as
// they were. Returns an empty string when the cycle is complete, else what
// failed.
QString DemoLoadCycle(int count, const QString& motorDbPath, std::vector<SetRecord>* samples);

// The project a user measures the simulated instrument into: a new project
// as the new-project command makes it (a single-phase net), for the ISKRA
// MI71XX in the wiring "1Ø2W (1b)" on COM<port>, at an interval of 1 s. Its
// diagram scale ends of U, I, P and f (page 3, tab "Einstellungen") are the
// smallest entries of page 3's lists that hold what that wiring reads of the
// demo's machine over a whole load cycle; the others keep a new project's.
// The program state must be set up as at start-up. Returns an empty string
// when the file is complete, else what failed.
QString MakeOnlineProject(const QString& path, int port, const QString& motorDbPath);
