#pragma once

namespace KeltoProject::DevServer {

// The envelope codes the dev server answers with besides 0.
struct ServerCodes {
    static constexpr int BadField = 1001;   // missing, repeated or malformed field
    static constexpr int StaleTime = 1002;  // "ts" more than MaxSkewSeconds from the clock
    static constexpr int BadSignature = 1003;
    static constexpr int Replayed = 1004;  // (ts, sign) seen before within the window
    static constexpr int BadAudio = 1005;
    static constexpr int BodyTooLarge = 1006;
    static constexpr int MalformedBody = 1007;
    static constexpr int Internal = 1500;
    static constexpr int VoiceUnavailable = 3000;

    static constexpr int MaxSkewSeconds = 300;
};

}  // namespace KeltoProject::DevServer
