/*
 * Prints a log file decrypted, one line at a time. The options and the file name are taken first,
 * then the key is resolved and the file is looked up and read whole. Each line is decrypted on its
 * own, so one that fails does not stop those after it.
 */
#include <filesystem>
#include <ostream>

#include "engine/base/Files.h"
#include "src/core/AESCryptor.h"
#include "src/core/GameInfo.h"
#include "src/datatool/Commands.h"

namespace KeltoProject::DataTool {
namespace {

// A bare file name that is not in the current folder is looked up in the app's log folder.
std::filesystem::path FindLogFile(const std::string& name) {
    std::error_code ec;
    // With an error code, a failing file system check counts as not found instead of throwing.
    if (std::filesystem::exists(name, ec)) return name;
    if (name.find('/') == std::string::npos) {
        const std::filesystem::path inLogs = GameInfo::LOG_PATH() + name;
        if (std::filesystem::exists(inLogs, ec)) return inLogs;
    }
    // Found nowhere, so the read that follows works on the name as it was typed.
    return name;
}

int PrintLog(Args& args, Io& io) {
    const KeyOptions keys = TakeKeyOptions(args);
    const auto file = args.Positionals(1, 1)[0];
    const std::string key = ResolveKeyString(keys, KeyUse::ServerSecret);
    const std::string text = engine::ReadFileBytes(FindLogFile(file));
    Commons::AESCryptor cipher(key, "");
    size_t start = 0;
    for (int number = 1; start < text.size(); ++number) {
        size_t end = text.find('\n', start);
        // The last line may lack its line break. The start then moves past the end of the text and
        // the loop stops; a final line break adds no empty entry.
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        try {
            io.out << cipher.Decrypt(line) << "\n";
        } catch (const std::exception&) {
            // The number counts from 1 and includes unreadable lines, so it matches the line in
            // the file.
            io.out << "<unreadable line " << number << ">\n";
        }
        start = end + 1;
    }
    return 0;
}

}  // namespace

Command LogCommand() {
    return {"log", "[--key-string K | --settings F] FILE",
            "print a daily log file (qll_yyyyMMdd.log, looked up in the data folder's log/ when "
            "only a name is given) decrypted, one entry a line, under SERVER_ACCESS_SECRET",
            PrintLog};
}

}  // namespace KeltoProject::DataTool
