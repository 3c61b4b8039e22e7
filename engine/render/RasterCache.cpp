/*
 * Stores pictures as files holding a 16-byte header followed by the raw pixels, named by a hash of
 * what was drawn. Callers build a name with Key, try Find, and after a miss draw the picture and
 * pass it to Keep, which writes the file and then prunes the folder. Find and Prune are linked
 * through the file's modification time: a hit renews it, and pruning removes the oldest times
 * first.
 */
#include "engine/render/RasterCache.h"

#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/DataDirectory.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Bumped whenever the way pictures are drawn changes, so old entries are never mistaken.
constexpr std::string_view kFormat = "KRC1";
constexpr size_t kHeaderBytes = 16;  // format, width, height, 4 bytes spare

// Filled by copying bytes 4 to 11 of the file, so the field order must match the array HeaderBytes
// writes. Numbers are in the machine's own byte order.
struct Header {
    uint32_t width = 0;
    uint32_t height = 0;
};

std::string HeaderBytes(const Texture& picture) {
    std::string header(kHeaderBytes, '\0');
    const std::array<uint32_t, 2> size{uint32_t(picture.Width()), uint32_t(picture.Height())};
    std::memcpy(header.data(), kFormat.data(), kFormat.size());
    std::memcpy(header.data() + 4, size.data(), sizeof size);
    return header;
}

// A read may return fewer bytes than asked, hence the loop. End of file and a read error both
// count as failure.
bool ReadAll(int fd, char* to, size_t bytes) {
    while (bytes > 0) {
        const ssize_t n = ::read(fd, to, bytes);
        if (n <= 0) return false;
        to += n;
        bytes -= size_t(n);
    }
    return true;
}

}  // namespace

RasterCache RasterCache::ForApp() {
    return RasterCache(DataDirectory::CachePath() / "raster");
}

std::string RasterCache::Key(std::string_view source, int width, int height,
                             std::string_view variant) {
    GChecksum* sum = g_checksum_new(G_CHECKSUM_SHA256);
    g_checksum_update(sum, reinterpret_cast<const guchar*>(source.data()), gssize(source.size()));
    // For 640 by 480 and variant "fit" this adds "\n640x480\nfit" to the hash, so each size and
    // variant gets its own entry.
    const std::string rest =
        "\n" + std::to_string(width) + "x" + std::to_string(height) + "\n" + std::string(variant);
    g_checksum_update(sum, reinterpret_cast<const guchar*>(rest.data()), gssize(rest.size()));
    // The string belongs to the checksum, so it is copied before the free. The first 40 of its 64
    // hex digits are kept, at 4 bits each.
    std::string key(g_checksum_get_string(sum), 40);  // 160 bits are plenty for a name
    g_checksum_free(sum);
    return key;
}

fs::path RasterCache::File(const std::string& key) const {
    return _folder / (key + ".argb");
}

std::shared_ptr<Texture> RasterCache::Find(const std::string& key) const {
    int fd = -1;
    try {
        fd = OpenRegularFile(File(key));
    } catch (const std::exception&) {
        return nullptr;
    }
    std::array<char, kHeaderBytes> header{};
    std::shared_ptr<Texture> picture;
    if (ReadAll(fd, header.data(), header.size()) &&
        std::string_view(header.data(), 4) == kFormat) {
        Header size;
        std::memcpy(&size, header.data() + 4, sizeof size);
        // Checked before allocating, so a damaged header cannot ask for more than 16384 x 16384 x
        // 4 bytes, which is 1 GiB.
        if (size.width > 0 && size.height > 0 && size.width <= 16384 && size.height <= 16384) {
            auto texture = std::make_shared<Texture>(int(size.width), int(size.height));
            char byte = 0;
            // Exactly the pixels, nothing after them: a cut or grown file is no picture.
            if (ReadAll(fd, reinterpret_cast<char*>(texture->Pixels()), texture->ByteSize()) &&
                ::read(fd, &byte, 1) == 0) {
                picture = std::move(texture);
            }
        }
    }
    ::close(fd);
    // A picture in use stays young, so pruning takes the ones no run has asked for lately.
    std::error_code error;
    // A failure to renew the time lands in `error` and is ignored; the picture is still returned.
    if (picture) fs::last_write_time(File(key), fs::file_time_type::clock::now(), error);
    return picture;
}

void RasterCache::Keep(const std::string& key, const Texture& picture) const {
    std::string bytes = HeaderBytes(picture);
    bytes.append(reinterpret_cast<const char*>(picture.Pixels()), picture.ByteSize());
    try {
        WriteFileAtomically(File(key), bytes, false,
                            fs::perms::owner_read | fs::perms::owner_write);
        // Runs after the write, so the new entry is counted in the limit too.
        Prune();
    } catch (const std::exception& e) {
        Log::Warning(std::string("picture cache: ") + e.what());
    }
}

void RasterCache::Prune() const {
    std::vector<std::pair<fs::file_time_type, fs::path>> entries;
    std::error_code error;
    // With the error code given, a folder that cannot be opened yields no entries instead of
    // throwing.
    for (const auto& entry : fs::directory_iterator(_folder, error)) {
        if (entry.path().extension() == ".argb")
            entries.emplace_back(entry.last_write_time(error), entry.path());
    }
    if (entries.size() <= kMaxEntries) return;
    // Pairs sort by time first, then by path when times are equal, which puts the oldest in front.
    std::sort(entries.begin(), entries.end());
    // With 19 entries and a limit of 16, i takes 0, 1 and 2, leaving the newest 16.
    for (size_t i = 0; i + kMaxEntries < entries.size(); ++i) fs::remove(entries[i].second, error);
}

}  // namespace engine
