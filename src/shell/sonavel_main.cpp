#include <cstdio>

int main() {
    std::puts("Sonavel Version 1.0.");
    return 0;
}
