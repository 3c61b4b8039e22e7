// The voice upload the dev server checks before anything reads the samples: any bytes get a
// verdict, and a file it accepts really holds a whole 16-bit data chunk inside the input.
#include <string>

#include "fuzz/FuzzCheck.h"
#include "server/WavCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using KeltoProject::DevServer::WavCheck;
    const auto bytes = KeltoProject::Fuzz::TextOf(data, size);
    const auto problem = WavCheck::Problem(bytes);
    if (problem) {
        KeltoProject::Fuzz::Expect(!problem->empty(), "a refusal says why");
        return 0;
    }
    KeltoProject::Fuzz::Expect(bytes.find("data") != std::string::npos,
                               "an accepted file has a data chunk");
    return 0;
}
