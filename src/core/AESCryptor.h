#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "src/core/Bytes.h"

typedef struct evp_cipher_st EVP_CIPHER;
typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

namespace KeltoProject::Commons {

// Data that does not decrypt under this key: wrong key, altered or truncated input.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// AES-256 in ECB mode with PKCS#7 padding: the cipher of the app's files. The key derivation is
// part of the file format: a key string is padded with spaces to 32 characters and the first 32
// bytes of its UTF-8 form are the key (an empty string gives 32 zero bytes).
class AESCryptor {
public:
    AESCryptor(std::string_view Key, std::string_view IV);
    // Key bytes of at most 32 and IV bytes of at most 16, zero-filled on the right.
    AESCryptor(const Bytes& Key, const Bytes& IV);
    AESCryptor(const AESCryptor&) = delete;
    AESCryptor& operator=(const AESCryptor&) = delete;
    ~AESCryptor();

    Bytes Encrypt(const Bytes& plainBytes);
    // Standard Base64 of the cipher bytes of the text's UTF-8 bytes.
    std::string Encrypt(std::string_view plainText);
    // Throws CryptoError on data that was not produced under this key.
    Bytes Decrypt(const Bytes& encryptedBytes);
    // Throws FormatError on text that is not Base64, CryptoError as above.
    std::string Decrypt(std::string_view encryptedText);
    void Dispose();

    const std::array<uint8_t, 32>& KeyBytes() const { return _key; }

private:
    Bytes Run(EVP_CIPHER_CTX* ctx, bool encrypt, const uint8_t* data, size_t size);

    std::array<uint8_t, 32> _key{};
    std::array<uint8_t, 16> _iv{};
    const EVP_CIPHER* aes = nullptr;
    EVP_CIPHER_CTX* iEncrypto = nullptr;
    EVP_CIPHER_CTX* iDecrypto = nullptr;
};

}  // namespace KeltoProject::Commons
