#include <algorithm>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/base/DataDirectory.h"
#include "engine/base/Files.h"
#include "src/core/AESCryptor.h"
#include "src/core/GameInfo.h"
#include "src/datatool/Commands.h"
#include "src/datatool/StoreSession.h"

namespace KeltoProject::DataTool {
namespace {

using Commons::AESCryptor;
using Commons::Bytes;

constexpr const char* kUsage = "[--key-string K | --settings F] [IN [OUT]]";

// A bare name that is not in the current folder ("ud.data", "sd.data") is the app's own file
// in the data folder.
std::filesystem::path FindDataFile(const std::string& name) {
    std::error_code ec;
    // A name with a slash, or one that exists in the current folder, is used as typed. The
    // error_code overload makes a failed lookup count as absent rather than throw.
    if (std::filesystem::exists(name, ec) || name.find('/') != std::string::npos) return name;
    const std::filesystem::path inData = GameInfo::TEXT_PATH() + name;
    // When neither place has the file, the typed name is returned unchanged.
    return std::filesystem::exists(inData, ec) ? inData : std::filesystem::path(name);
}

Bytes ReadInput(const std::vector<std::string>& files, Io& io) {
    if (files.empty() || files[0] == "-") {
        return Bytes(std::istreambuf_iterator<char>(io.in), std::istreambuf_iterator<char>());
    }
    const std::string bytes = engine::ReadFileBytes(FindDataFile(files[0]));
    return Bytes(bytes.begin(), bytes.end());
}

bool Inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const auto file = std::filesystem::weakly_canonical(std::filesystem::absolute(path));
    const auto root = std::filesystem::weakly_canonical(std::filesystem::absolute(folder));
    return std::mismatch(root.begin(), root.end(), file.begin(), file.end()).first == root.end();
}

void WriteOutput(const std::vector<std::string>& files, const Bytes& bytes, Io& io) {
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (files.size() < 2 || files[1] == "-") {
        io.out.write(view.data(), static_cast<std::streamsize>(view.size()));
        io.out.flush();
        return;
    }
    // A file of the data folder may be the live store, which the running app would overwrite
    // with what it holds at its next save.
    std::unique_ptr<Controllers::DataDirectoryLock> lock;
    if (Inside(files[1], engine::DataDirectory::Path())) lock = LockDataFolder();
    engine::WriteFileAtomically(files[1], view);
}

// What the key seals, the store and the check-in file, is a JSON object; anything else would be
// set aside as unreadable at the app's next start.
void ExpectJsonObject(const Bytes& input) {
    const auto json = nlohmann::json::parse(input.begin(), input.end(), nullptr, false);
    if (!json.is_object()) {
        throw std::runtime_error("the input is not a JSON object; nothing written");
    }
}

// Both directions share the shape: key, input, transform, output — and nothing is written
// unless the transform succeeded.
int Transform(Args& args, Io& io, bool encrypt) {
    const KeyOptions keys = TakeKeyOptions(args);
    const auto files = args.Positionals(0, 2);
    const std::string key = ResolveKeyString(keys, KeyUse::UserData);
    const Bytes input = ReadInput(files, io);
    AESCryptor cipher(key, "");
    Bytes output;
    if (encrypt) {
        ExpectJsonObject(input);
        output = cipher.Encrypt(input);
    } else {
        try {
            output = cipher.Decrypt(input);
        } catch (const Commons::CryptoError& e) {
            io.err << e.what() << " (wrong key or damaged input)\n";
            return 1;
        }
    }
    WriteOutput(files, output, io);
    return 0;
}

}  // namespace

Command EncryptCommand() {
    return {"encrypt", kUsage,
            "encrypt IN (a JSON object; default: standard input) in the store's file format "
            "to OUT (default: standard output), under USER_DATA_KEY; a file of the data folder "
            "is refused while the app runs",
            [](Args& args, Io& io) { return Transform(args, io, true); }};
}

Command DecryptCommand() {
    return {"decrypt", kUsage,
            "decrypt a store or check-in file (IN, default standard input; a bare ud.data or "
            "sd.data is the data folder's) to OUT (default standard output); nothing is written "
            "when the key is wrong",
            [](Args& args, Io& io) { return Transform(args, io, false); }};
}

}  // namespace KeltoProject::DataTool
