// The daily notes file: a JSON array of {"s1", "s2"}. Reading never throws; every note kept has
// a first line, and the phone's length of a note's text is never more than its bytes.
#include "fuzz/FuzzCheck.h"
#include "src/views/pages/onboarding/NoteData.h"

namespace {

using KeltoProject::Fuzz::Expect;
using KeltoProject::UiViews::Global::EveryDayNote::NoteData;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KeltoProject::Fuzz::QuietLog();
    for (const auto& note : NoteData::ParseList(KeltoProject::Fuzz::TextOf(data, size))) {
        Expect(!note.s1.empty(), "a kept note has a first line");
        Expect(note.IsOneLine() == note.s2.empty(), "one line means no second line");
        Expect(NoteData::Length(note.s1) <= note.s1.size(), "a length counts at most the bytes");
    }
    return 0;
}
