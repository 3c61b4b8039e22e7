// settings.json as the user may have edited it. SettingsError is the documented answer; a
// file that loads must save and load again to the same settings.
#include "fuzz/FuzzCheck.h"
#include "fuzz/TempInput.h"
#include "src/core/Settings.h"

namespace {

using KeltoProject::Settings;
using KeltoProject::SettingsError;
using KeltoProject::Fuzz::Expect;

bool Same(const Settings& a, const Settings& b) {
    return a.USER_DATA_KEY == b.USER_DATA_KEY && a.SERVER_ACCESS_SECRET == b.SERVER_ACCESS_SECRET &&
           a.TOKEN == b.TOKEN && a.STATIC_ROOT_URL == b.STATIC_ROOT_URL && a.other == b.other;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& file = KeltoProject::Fuzz::TempInput(data, size, "settings.json");
    Settings settings;
    try {
        settings = Settings::Load(file);
    } catch (const SettingsError&) {
        return 0;
    }
    settings.Get("DEV_SERVER_URL", "");
    settings.Save(file);
    Expect(Same(Settings::Load(file), settings), "saved settings load as they were");
    return 0;
}
