// The executable's entry point hands over to the engine's start-up.
int WinMain(void* instance, void* previousInstance, const char* commandLine, int showCommand);

int main() {
    return WinMain(nullptr, nullptr, "", 1);
}
