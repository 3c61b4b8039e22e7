// The store file's JSON after decryption: the whole document, one item, one date-time.
// DataFormatError is the documented answer to a bad document; what reads must write and read
// back to the same document (a saved store that does not load again is lost data).
#include <string>

#include "fuzz/FuzzCheck.h"
#include "src/models/StoreJson.h"

namespace {

using KeltoProject::Fuzz::Expect;
using KeltoProject::Models::DataFormatError;
using KeltoProject::Models::LocalData;
using KeltoProject::Models::StoreJson;

void Store(std::string_view text) {
    LocalData data;
    try {
        data = StoreJson::Read(text);
        data.ConvertToUse();
    } catch (const DataFormatError&) {
        return;
    }
    data.ConvertToStorage();
    const std::string saved = StoreJson::Write(data);
    LocalData again = StoreJson::Read(saved);
    again.ConvertToUse();
    again.ConvertToStorage();
    Expect(StoreJson::Write(again) == saved, "a store reads back as it was written");
}

void Activity(std::string_view text) {
    std::string saved;
    try {
        saved = StoreJson::Write(StoreJson::ReadActivity(text));
    } catch (const DataFormatError&) {
        return;
    }
    Expect(StoreJson::Write(StoreJson::ReadActivity(saved)) == saved,
           "an item reads back as it was written");
}

void DateTimeText(std::string_view text) {
    engine::DateTime value;
    try {
        value = StoreJson::ParseDateTime(text);
    } catch (const DataFormatError&) {
        return;
    }
    const engine::DateTime again = StoreJson::ParseDateTime(StoreJson::FormatDateTime(value));
    Expect(again.Ticks() == value.Ticks() && again.Kind() == value.Kind(),
           "a date-time reads back as it was written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto text = KeltoProject::Fuzz::TextOf(data, size);
    Store(text);
    Activity(text);
    DateTimeText(text);
    return 0;
}
