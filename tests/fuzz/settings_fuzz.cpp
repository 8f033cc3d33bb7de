// libFuzzer target: arbitrary bytes as the settings file. Every value read
// must be written so that it reads back the same: reading what was written
// gives the same file again.
#include "core/errors.h"
#include "core/settings.h"
#include "fuzz_support.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {
std::string home;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    home = fuzz_support::PrepareHome("vemtar-settings-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(SettingsFilePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    ReadSettings();
    const std::string first = SettingsText();
    {
        std::ofstream out(SettingsFilePath(), std::ios::binary | std::ios::trunc);
        out << first;
    }
    ReadSettings();
    const std::string second = SettingsText();
    if (first != second) {
        std::fprintf(stderr, "settings do not read back as written:\n--- written\n%s\n--- read back\n%s\n",
                     first.c_str(), second.c_str());
        std::abort();
    }
    return 0;
}
