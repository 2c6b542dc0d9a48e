// Stands for a file of src/measurement that calls a function of src/machine,
// a folder above it. No header of machine reaches measurement, so the call is
// declared by hand, as a declaration left in a lower header would declare it:
// the compiler takes it, and only the link of measurement's objects with
// those of the folders it uses can refuse it.
bool SearchForGenerators();

int main() { return SearchForGenerators() ? 0 : 1; }
