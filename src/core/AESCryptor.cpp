/*
 * Encrypts and decrypts bytes or text through OpenSSL. Either constructor fixes the key and
 * allocates one context per direction, and each operation then goes through Run, which sets its
 * context up afresh. The text overloads wrap the same byte work in Base64. Once Dispose has run,
 * the object can no longer encrypt or decrypt.
 */
#include "src/core/AESCryptor.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>

#include "src/core/CommonUtils.h"

namespace KeltoProject::Commons {
namespace {

// For N = 32, a 5-byte text gets 27 trailing spaces and a 40-byte one loses its last 8 bytes. The
// cut counts bytes, so it can split a UTF-8 character.
template <size_t N>
std::array<uint8_t, N> DeriveFromText(std::string_view text) {
    std::array<uint8_t, N> out{};
    if (text.empty()) return out;
    std::string padded(text);
    if (padded.size() < N) padded.append(N - padded.size(), ' ');
    std::copy_n(padded.begin(), N, out.begin());
    return out;
}

template <size_t N>
std::array<uint8_t, N> CopyBytes(const Bytes& bytes, const char* what) {
    if (bytes.size() > N) throw std::invalid_argument(std::string("AESCryptor: ") + what + " too long");
    std::array<uint8_t, N> out{};
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return out;
}

// Takes the oldest queued OpenSSL error and drops the rest, so a later failure does not report a
// stale reason.
std::string OpenSslReason() {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    const char* reason = code ? ERR_reason_error_string(code) : nullptr;
    return reason ? reason : "bad data";
}

}  // namespace

AESCryptor::AESCryptor(std::string_view Key, std::string_view IV)
    : _key(DeriveFromText<32>(Key)), _iv(DeriveFromText<16>(IV)), aes(EVP_aes_256_ecb()),
      iEncrypto(EVP_CIPHER_CTX_new()), iDecrypto(EVP_CIPHER_CTX_new()) {
    // The destructor does not run when a constructor throws, so a context that was allocated must
    // be freed here.
    if (!iEncrypto || !iDecrypto) {
        Dispose();
        throw std::bad_alloc();
    }
}

AESCryptor::AESCryptor(const Bytes& Key, const Bytes& IV)
    : _key(CopyBytes<32>(Key, "key")), _iv(CopyBytes<16>(IV, "IV")), aes(EVP_aes_256_ecb()),
      iEncrypto(EVP_CIPHER_CTX_new()), iDecrypto(EVP_CIPHER_CTX_new()) {
    if (!iEncrypto || !iDecrypto) {
        Dispose();
        throw std::bad_alloc();
    }
}

AESCryptor::~AESCryptor() { Dispose(); }

// Freeing a null context does nothing and the pointers are cleared, so the destructor can follow
// an explicit call.
void AESCryptor::Dispose() {
    EVP_CIPHER_CTX_free(iEncrypto);
    EVP_CIPHER_CTX_free(iDecrypto);
    iEncrypto = nullptr;
    iDecrypto = nullptr;
    aes = nullptr;
}

Bytes AESCryptor::Run(EVP_CIPHER_CTX* ctx, bool encrypt, const uint8_t* data, size_t size) {
    if (!ctx) throw std::logic_error("AESCryptor used after Dispose");
    // Setting up on each call discards what an earlier or failed run left in the context. ECB
    // takes no IV, hence the null argument.
    if (EVP_CipherInit_ex(ctx, aes, nullptr, _key.data(), nullptr, encrypt ? 1 : 0) != 1) {
        throw CryptoError("cipher set-up failed: " + OpenSslReason());
    }
    // Padding adds 1 to 16 bytes: both 16 and 20 bytes of plain text become 32.
    Bytes out(size + 16);
    int written = 0;
    int tail = 0;
    if (EVP_CipherUpdate(ctx, out.data(), &written, data, static_cast<int>(size)) != 1 ||
        EVP_CipherFinal_ex(ctx, out.data() + written, &tail) != 1) {
        throw CryptoError(std::string(encrypt ? "encryption" : "decryption") +
                          " failed: " + OpenSslReason());
    }
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

Bytes AESCryptor::Encrypt(const Bytes& plainBytes) {
    return Run(iEncrypto, true, plainBytes.data(), plainBytes.size());
}

std::string AESCryptor::Encrypt(std::string_view plainText) {
    const auto* data = reinterpret_cast<const uint8_t*>(plainText.data());
    return CommonUtils::Base64Encode(Run(iEncrypto, true, data, plainText.size()));
}

Bytes AESCryptor::Decrypt(const Bytes& encryptedBytes) {
    // Padding turns even an empty plain text into one whole block, so valid cipher data is never
    // empty.
    if (encryptedBytes.empty() || encryptedBytes.size() % 16 != 0) {
        throw CryptoError("decryption failed: the data is not whole 16-byte blocks");
    }
    return Run(iDecrypto, false, encryptedBytes.data(), encryptedBytes.size());
}

std::string AESCryptor::Decrypt(std::string_view encryptedText) {
    return ToText(Decrypt(CommonUtils::Base64Decode(encryptedText)));
}

}  // namespace KeltoProject::Commons
