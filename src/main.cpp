// Program entry. The start-up sequence lives in app/ProgramMain.
int main() { return 0; }
