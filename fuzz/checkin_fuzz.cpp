// The check-in file's document, raw and as AES bytes under a key it was not made with. Reading
// ends in a model or one DataFormatError (CryptoError for the bytes); what reads must write
// and read back the same.
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "src/checkin/SignDataModel.h"
#include "src/core/AESCryptor.h"
#include "src/models/LocalData.h"

namespace {

using KeltoProject::Commons::AESCryptor;
using KeltoProject::Commons::Bytes;
using KeltoProject::Commons::CryptoError;
using KeltoProject::Fuzz::Expect;
using KeltoProject::Models::DataFormatError;
using KeltoProject::Models::SignDataModel;

void Document(std::string_view json) {
    SignDataModel model;
    try {
        model = SignDataModel::FromJson(json);
    } catch (const DataFormatError&) {
        return;
    }
    const std::string written = model.ToJson();
    const SignDataModel again = SignDataModel::FromJson(written);
    Expect(again.ToJson() == written, "what reads writes and reads back the same");
    Expect(again.SignDataSingle.size() == model.SignDataSingle.size() &&
               again.SignStatus.size() == model.SignStatus.size() &&
               again.SignSettingItemStatus.size() == model.SignSettingItemStatus.size(),
           "no habit is lost in a round trip");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto text = KeltoProject::Fuzz::TextOf(data, size);
    Document(text);
    static AESCryptor cipher(std::string_view("fuzz-user-data-key"), std::string_view(""));
    Bytes plain;
    try {
        plain = cipher.Decrypt(Bytes(data, data + size));
    } catch (const CryptoError&) {
        return 0;
    }
    Document(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
    return 0;
}
