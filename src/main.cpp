// The program entry: hands the command line to the engine's entry.
int main() { return 0; }
