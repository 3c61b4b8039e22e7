/*
 * Converts between time stamps and date-times, hashes and signs text, codes Base64, and works out
 * weekdays. No state is kept between calls. The public overloads for text and bytes share the
 * file-local Md5Hex and Base64, so both forms give the same result for the same bytes. Hashing
 * failures inside OpenSSL surface as std::runtime_error, malformed Base64 as FormatError.
 */
#include "src/core/CommonUtils.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <memory>

namespace KeltoProject::Commons {
namespace {

using engine::DateTime;
using engine::DateTimeKind;

// The unique_ptr frees the context on the throwing path too. Each digest byte gives two digits,
// high half first, so 0x3F becomes "3F".
std::string Md5Hex(const void* data, size_t size) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), data, size) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest.data(), &length) != 1) {
        throw std::runtime_error("MD5 failed");
    }
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

std::string Base64(const unsigned char* data, size_t size) {
    // Each started group of 3 bytes takes 4 characters, so 20 bytes need 28. EVP_EncodeBlock also
    // writes a closing NUL, which lands on the string's own terminator.
    std::string out(4 * ((size + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data,
                                  static_cast<int>(size));
    out.resize(static_cast<size_t>(n));
    return out;
}

// Returns the 6-bit value of a character of the standard alphabet, or -1 for anything else,
// including '=', which the decoder handles itself.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

DateTime CommonUtils::TimeStampToDateTime(uint32_t timeStamp) {
    return DateTime::UnixEpoch().ToLocalTime().AddSeconds(timeStamp);
}

int64_t CommonUtils::ToTimeStamp(const DateTime& dateTime) {
    const DateTime utc = dateTime.ToUniversalTime();
    // Dividing ticks as integers drops the fraction of a second.
    return (utc - DateTime::UnixEpoch()).Ticks() / engine::TimeSpan::TicksPerSecond;
}

// Compares calendar dates, not a 24-hour span: 23:59 yesterday is not today, even two minutes
// later.
bool CommonUtils::IsToday(const DateTime& dateTime) {
    const DateTime now = DateTime::Now();
    return dateTime.Date() == now.Date();
}

std::string CommonUtils::HMACSha1(std::string_view code, std::string_view key) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (!HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(code.data()), code.size(), digest.data(),
              &length)) {
        throw std::runtime_error("HMAC-SHA1 failed");
    }
    // The raw digest bytes are encoded, not their hexadecimal form, so the result is 28 characters
    // long.
    return Base64(digest.data(), length);
}

std::string CommonUtils::Base64Encode(const Bytes& bytes) { return Base64(bytes.data(), bytes.size()); }

std::string CommonUtils::Base64Encode(std::string_view key) {
    return Base64(reinterpret_cast<const unsigned char*>(key.data()), key.size());
}

Bytes CommonUtils::Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) throw FormatError("Base64 text length is not a multiple of 4");
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding is accepted only as the third or fourth character of the last group.
            // Elsewhere '=' falls through to Base64Value and is refused.
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++pad;
                continue;
            }
            // Once padding has begun, any other character is an error, so "TQ=A" is refused.
            v[k] = pad ? -1 : Base64Value(c);
            if (v[k] < 0) throw FormatError("not a Base64 text");
        }
        // Four 6-bit values make 24 bits, and each pad drops one byte from the end. "TWE=" gives
        // 19, 22, 4, 0, or 0x4D6100, of which 0x4D and 0x61 are kept.
        const uint32_t triple = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out.push_back(static_cast<uint8_t>(triple >> 16));
        if (pad < 2) out.push_back(static_cast<uint8_t>(triple >> 8));
        if (pad < 1) out.push_back(static_cast<uint8_t>(triple));
    }
    return out;
}

std::string CommonUtils::Md5Encode(std::string_view key) { return Md5Hex(key.data(), key.size()); }
std::string CommonUtils::Md5Encode(const Bytes& bytes) { return Md5Hex(bytes.data(), bytes.size()); }

std::string CommonUtils::DayOfWeekCN(int dayOfWeek) {
    static constexpr const char* names[] = {"日", "一", "二", "三", "四", "五", "六"};
    return dayOfWeek >= 0 && dayOfWeek <= 6 ? names[dayOfWeek] : "";
}

std::string CommonUtils::DayOfWeekRR(int dayOfWeek) {
    static constexpr const char* codes[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    return dayOfWeek >= 0 && dayOfWeek <= 6 ? codes[dayOfWeek] : "";
}

DateTime CommonUtils::GetEachMonthFirstWeek(const DateTime& monthStratTime, int calcWeek) {
    const int d = monthStratTime.DayOfWeek();
    const int w = calcWeek == 0 ? 7 : calcWeek;
    // n is the day's position counted from 1 at the start date. Starting on a Wednesday (d = 3),
    // Monday gives 1 + 5 = 6, so 5 days are added. Wednesday itself gives 3 + 5 = 8, which wraps
    // to 1 and adds none.
    int n = w + (8 - d) % 7;
    if (n >= 8) n -= 7;
    return monthStratTime.AddDays(n - 1);
}

}  // namespace KeltoProject::Commons
