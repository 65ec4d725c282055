// The program of the layer check: it links one of the editor's libraries whole with only the
// libraries below it, so a reference upwards (to the main window, or a library above) is an
// undefined symbol and fails the build. Never run.
int main() { return 0; }
