// Empty program for the link checks of the folders (cmake/Folders.cmake): the
// folder's objects are linked whole, so every symbol they use must come from
// them, from the objects of the folders they declare or from the libraries
// the check links.
int main() { return 0; }
