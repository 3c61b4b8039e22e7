/*
 * Appends encrypted entries to a file chosen by date. Info and Error both end in Write, which has
 * EnsureLogFile prepare the file, encrypts the entry with the cipher from GetAES and adds one
 * line. That cipher is shared by all entries and lives until Reset.
 */
#include "src/core/QlLog.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "src/core/GameInfo.h"

namespace KeltoProject::Commons {

// The key is read when the cipher is first built, so a changed secret has no effect before Reset.
// The returned reference is valid only until then.
AESCryptor& QlLog::GetAES() {
    if (!_aes) _aes = std::make_unique<AESCryptor>(GameInfo::SERVER_ACCESS_SECRET(), "");
    return *_aes;
}

void QlLog::Reset() { _aes.reset(); }

std::string QlLog::EnsureLogFile(const engine::DateTime& dt) {
    const std::string folder = GameInfo::LOG_PATH();
    // No separator is added, so LOG_PATH must end with one.
    const std::string path = folder + "qll_" + dt.ToString("yyyyMMdd") + ".log";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) throw std::runtime_error("cannot create " + folder + ": " + ec.message());
        // Append mode creates the file without emptying one that appeared since the check.
        std::ofstream create(path, std::ios::app);
        if (!create) throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
    }
    return path;
}

void QlLog::Info(std::string_view content) { Write("Info", content); }
void QlLog::Error(std::string_view content) { Write("Error", content); }

void QlLog::Write(const char* level, std::string_view content) {
    // One clock reading serves both the file name and the entry, so an entry written around
    // midnight lands in the file of its own date.
    const engine::DateTime now = engine::DateTime::Now();
    const std::string path = EnsureLogFile(now);
    std::string plain = std::string("[") + level + "] " + now.ToString("yyyy-MM-dd HH:mm:ss") + " ";
    plain += content;
    const std::string line = GetAES().Encrypt(std::string_view(plain)) + "\n";
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << line;
    // Without the flush, a failed write could still sit in the buffer and pass the check below.
    out.flush();
    if (!out) throw std::runtime_error("cannot append to " + path + ": " + std::strerror(errno));
}

}  // namespace KeltoProject::Commons
