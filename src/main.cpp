// Program entry; wired to the SDL platform and the main window below.
int main() { return 0; }
