// The sealed files: the store is AES bytes on disk, the daily log and the check-in file are
// Base64 lines. Bytes that are not ours must end in CryptoError or FormatError, never in a
// crash; what does open goes on to the store's JSON reader as the app's load does.
#include <string>

#include "fuzz/FuzzCheck.h"
#include "src/core/AESCryptor.h"
#include "src/core/CommonUtils.h"
#include "src/models/StoreJson.h"

namespace {

using KeltoProject::Commons::AESCryptor;
using KeltoProject::Commons::Bytes;
using KeltoProject::Commons::CommonUtils;
using KeltoProject::Commons::CryptoError;
using KeltoProject::Commons::FormatError;
using KeltoProject::Fuzz::Expect;

// Any key string does: the input is not made under it, which is the case to survive.
constexpr const char* Key = "fuzz-user-data-key";

void StoreFile(AESCryptor& cipher, const Bytes& bytes) {
    Bytes plain;
    try {
        plain = cipher.Decrypt(bytes);
    } catch (const CryptoError&) {
        return;
    }
    try {
        auto data = KeltoProject::Models::StoreJson::Read(
            std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
        data.ConvertToUse();
    } catch (const KeltoProject::Models::DataFormatError&) {
    }
}

void SealedLine(AESCryptor& cipher, std::string_view line) {
    try {
        cipher.Decrypt(line);
    } catch (const FormatError&) {
    } catch (const CryptoError&) {
    }
}

void Base64(std::string_view text) {
    Bytes decoded;
    try {
        decoded = CommonUtils::Base64Decode(text);
    } catch (const FormatError&) {
        return;
    }
    Expect(decoded.size() == text.size() / 4 * 3 - (text.ends_with("==")  ? 2
                                                    : text.ends_with("=") ? 1
                                                                          : 0),
           "Base64 gives three bytes for four characters less the padding");
    Expect(CommonUtils::Base64Decode(CommonUtils::Base64Encode(decoded)) == decoded,
           "Base64 decodes what it encodes");
}

void RoundTrip(AESCryptor& cipher, const Bytes& bytes) {
    Expect(cipher.Decrypt(cipher.Encrypt(bytes)) == bytes, "AES opens what it sealed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Bytes bytes(data, data + size);
    const auto text = KeltoProject::Fuzz::TextOf(data, size);
    AESCryptor cipher(Key, "");
    StoreFile(cipher, bytes);
    SealedLine(cipher, text);
    Base64(text);
    RoundTrip(cipher, bytes);
    return 0;
}
