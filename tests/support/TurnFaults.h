#pragma once
// What must never happen from a turn of the window (the store refusing a
// statement while a commit's call runs beside the window, a message box
// opened inside a turn) fails the test it happens in; the test entry installs
// the observer. A test that makes such a fault on purpose holds a
// PlantedTurnFaults while it does, and reads how many came.
namespace turn_faults {

inline int& Planted() {
  static int planted = 0;
  return planted;
}
inline int& Seen() {
  static int seen = 0;
  return seen;
}

class PlantedTurnFaults {
 public:
  PlantedTurnFaults() {
    ++Planted();
    Seen() = 0;
  }
  ~PlantedTurnFaults() { --Planted(); }
  PlantedTurnFaults(const PlantedTurnFaults&) = delete;
  PlantedTurnFaults& operator=(const PlantedTurnFaults&) = delete;
  int seen() const { return Seen(); }
};

}  // namespace turn_faults
