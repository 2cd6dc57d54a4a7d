// The check programs only prove that their objects link; they never run.
int main() { return 0; }
