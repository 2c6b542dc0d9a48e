// Empty program for the link checks of the layer libraries (CMakeLists.txt):
// the library under check is linked whole, so every symbol it uses must come
// from itself or from the libraries it links.
int main() { return 0; }
