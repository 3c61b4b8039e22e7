/*
 * Pins the exact bytes the cipher produces, so that data stored earlier still opens. Known answers
 * fix the block cipher, and pairs of text and byte keys fix how a key string becomes 32 bytes.
 * Further tests cover padding, the repeating of equal blocks and the Base64 form used for strings.
 * The DamagedInputTest fixture seals one text, and its tests then spoil the key, length or bytes
 * to see which error type comes back. The last tests cover disposal and the limits on argument
 * sizes.
 */
#include "src/core/AESCryptor.h"

#include <gtest/gtest.h>

#include "src/core/CommonUtils.h"
#include "tests/src/core/TestSupport.h"

namespace KeltoProject::Commons {
namespace {

using Testing::FromHex;
using Testing::ToHex;

// Counts blocks from 0. The input must hold at least 16 * (index + 1) bytes, as the iterators are
// not checked.
Bytes Block(const Bytes& bytes, size_t index) {
    return Bytes(bytes.begin() + static_cast<long>(16 * index),
                 bytes.begin() + static_cast<long>(16 * (index + 1)));
}

// FIPS-197 appendix C.3: AES-256 with key 00..1f.
constexpr std::string_view kFipsKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
constexpr std::string_view kFipsPlain = "00112233445566778899aabbccddeeff";
constexpr std::string_view kFipsCipher = "8ea2b7ca516745bfeafc49904b496089";

TEST(AESCryptorTest, ByteKeyMatchesFipsKnownAnswer) {
    AESCryptor cipher(FromHex(kFipsKey), Bytes{});
    const Bytes out = cipher.Encrypt(FromHex(kFipsPlain));
    ASSERT_EQ(out.size(), 32u);  // a whole block of padding follows a full block
    EXPECT_EQ(ToHex(Block(out, 0)), kFipsCipher);
    EXPECT_EQ(cipher.Decrypt(out), FromHex(kFipsPlain));
}

// The key's first byte is 0, so the string is built from iterators and passed as a string_view
// with its length; as a C string it would end at once.
TEST(AESCryptorTest, ThirtyTwoCharacterKeyStringIsUsedUnchanged) {
    const Bytes key = FromHex(kFipsKey);
    const std::string keyText(key.begin(), key.end());
    AESCryptor cipher(std::string_view(keyText), std::string_view(""));
    EXPECT_EQ(ToHex(Block(cipher.Encrypt(FromHex(kFipsPlain)), 0)), kFipsCipher);
}

TEST(AESCryptorTest, EmptyKeyStringGivesAllZeroKey) {
    // AES-256, zero key, zero block.
    AESCryptor cipher(std::string_view(""), std::string_view(""));
    EXPECT_EQ(ToHex(Block(cipher.Encrypt(Bytes(16, 0)), 0)), "dc95c078a2408989ad48a21492842087");
}

// A key string and the byte key it must derive to: the same cipher text for the same input.
struct KeyCase {
    // Becomes the test's name suffix, so it must be unique and made of letters and digits for
    // GoogleTest to accept it.
    const char* name;
    std::string keyText;
    Bytes keyBytes;
};

class KeyDerivationTest : public ::testing::TestWithParam<KeyCase> {};

// Equal cipher text shows that both constructors reach the same key. KeyBytes is then compared
// directly, with the expected bytes filled up to 32 by zeros, as the byte constructor does.
TEST_P(KeyDerivationTest, TextKeyEqualsDerivedByteKey) {
    const auto& c = GetParam();
    const Bytes plain = ToBytes("the store's bytes, three blocks of them, more or less...");
    AESCryptor fromText(std::string_view(c.keyText), std::string_view(""));
    AESCryptor fromBytes(c.keyBytes, Bytes{});
    EXPECT_EQ(fromText.Encrypt(plain), fromBytes.Encrypt(plain));
    EXPECT_EQ(Bytes(fromText.KeyBytes().begin(), fromText.KeyBytes().end()),
              [&] { Bytes k = c.keyBytes; k.resize(32, 0); return k; }());
}

// The text's bytes, cut or filled with spaces to `total`.
Bytes WithSpaces(std::string_view text, size_t total) {
    Bytes b = ToBytes(text);
    b.resize(total, ' ');
    return b;
}

// Lengths count bytes, not characters: 青岚 is six bytes in UTF-8 and gets 26 spaces, while eleven 青
// make 33 bytes and lose the last one.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDerivationTest,
    ::testing::Values(
        KeyCase{"TwentyFourAsciiGetsEightSpaces", "abcdefghijklmnopqrstuvwx",
                WithSpaces("abcdefghijklmnopqrstuvwx", 32)},
        KeyCase{"TwentySevenAsciiGetsFiveSpaces", "abcdefghijklmnopqrstuvwxyz0",
                WithSpaces("abcdefghijklmnopqrstuvwxyz0", 32)},
        KeyCase{"ThirtyThreeKeepsFirstThirtyTwo", "abcdefghijklmnopqrstuvwxyz0123456",
                ToBytes("abcdefghijklmnopqrstuvwxyz012345")},
        // 11 three-byte characters: the first 32 bytes cut the last character in two.
        KeyCase{"MultiByteKeyCutAtThirtyTwoBytes", "青青青青青青青青青青青",
                WithSpaces("青青青青青青青青青青青", 32)},
        KeyCase{"ShortMultiBytePaddedWithSpaces", "青岚", WithSpaces("青岚", 32)},
        KeyCase{"EmptyIsZeros", "", Bytes{}}),
    [](const auto& info) { return std::string(info.param.name); });

// A short key string is filled with 0x20 and a short byte key with 0x00, so the same 24 letters
// give two keys. Data sealed through one constructor does not open through the other.
TEST(AESCryptorTest, TwentyFourCharKeyIsPaddedWithSpacesNotZeros) {
    const Bytes plain = ToBytes("0123456789abcdef");
    AESCryptor padded(std::string_view("abcdefghijklmnopqrstuvwx"), std::string_view(""));
    AESCryptor zeroFilled(ToBytes("abcdefghijklmnopqrstuvwx"), Bytes{});
    EXPECT_NE(padded.Encrypt(plain), zeroFilled.Encrypt(plain));
}

TEST(AESCryptorTest, PaddingAddsOneToSixteenBytes) {
    AESCryptor cipher(std::string_view("k"), std::string_view(""));
    for (size_t size : {0u, 1u, 15u, 16u, 17u, 31u, 32u}) {
        const Bytes plain(size, 'x');
        const Bytes out = cipher.Encrypt(plain);
        // Integer division rounds down: 15 bytes become 16, while 16 bytes become 32 because a
        // full block still needs padding after it.
        EXPECT_EQ(out.size(), (size / 16 + 1) * 16) << size;
        EXPECT_EQ(cipher.Decrypt(out), plain) << size;
    }
}

TEST(AESCryptorTest, EmptyInputIsOneBlockOfPadding) {
    AESCryptor cipher(FromHex(kFipsKey), Bytes{});
    const Bytes out = cipher.Encrypt(Bytes{});
    ASSERT_EQ(out.size(), 16u);
    // The block is sixteen bytes of 0x10, which the raw key must encrypt to the same block.
    AESCryptor raw(FromHex(kFipsKey), Bytes{});
    // Encrypting sixteen bytes adds a padding block of its own, so only the first block is
    // compared.
    EXPECT_EQ(Block(raw.Encrypt(Bytes(16, 0x10)), 0), out);
}

// Blocks are encrypted independently, with no chaining. The text is the same 16 bytes twice, so
// blocks 0 and 1 match, and block 2 differs because it holds the padding.
TEST(AESCryptorTest, EqualPlainBlocksGiveEqualCipherBlocks) {
    AESCryptor cipher(std::string_view("abcdefghijklmnopqrstuvwx"), std::string_view(""));
    const Bytes plain = ToBytes("sixteen bytes!!!sixteen bytes!!!");
    const Bytes out = cipher.Encrypt(plain);
    ASSERT_EQ(out.size(), 48u);
    EXPECT_EQ(Block(out, 0), Block(out, 1));
    EXPECT_NE(Block(out, 1), Block(out, 2));
}

TEST(AESCryptorTest, ChineseTextRoundTripsThroughBase64) {
    AESCryptor cipher(std::string_view("abcdefghijklmnopqrstuvwx"), std::string_view(""));
    const std::string text = "青岚：明天上午九点开会，记得带上资料。\n第二行";
    const std::string encoded = cipher.Encrypt(std::string_view(text));
    // The string overload returns Base64 of what the Bytes overload returns raw, without line
    // breaks.
    EXPECT_EQ(encoded, CommonUtils::Base64Encode(cipher.Encrypt(ToBytes(text))));
    EXPECT_EQ(encoded.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(cipher.Decrypt(std::string_view(encoded)), text);
}

class DamagedInputTest : public ::testing::Test {
protected:
    // Letters only, so no plain byte can pass for padding once the real padding is gone.
    const Bytes plain = ToBytes("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUV");
    AESCryptor cipher{std::string_view("abcdefghijklmnopqrstuvwx"), std::string_view("")};
    // Must stay below plain and cipher, because members are initialised in the order they are
    // declared. The 48 letters fill three blocks, so the fourth is all padding and this holds 64
    // bytes.
    const Bytes good = cipher.Encrypt(plain);
};

// The keys differ only in their last letter. The error comes from padding that does not fit after
// decryption, and the fixed key and text give the same outcome on each run.
TEST_F(DamagedInputTest, WrongKeyIsCryptoError) {
    AESCryptor other(std::string_view("abcdefghijklmnopqrstuvwy"), std::string_view(""));
    EXPECT_THROW(other.Decrypt(good), CryptoError);
}

// Removes exactly the padding block. The text then ends in V, which is 0x56, far above 16 and so
// no valid padding length.
TEST_F(DamagedInputTest, TruncatedByWholeBlockIsCryptoError) {
    const Bytes cut(good.begin(), good.end() - 16);
    EXPECT_THROW(cipher.Decrypt(cut), CryptoError);
}

TEST_F(DamagedInputTest, AlteredLastBlockIsCryptoError) {
    Bytes altered = good;
    // One changed byte scrambles its whole block on decryption, and here that block is the
    // padding.
    altered.back() ^= 0x5a;
    EXPECT_THROW(cipher.Decrypt(altered), CryptoError);
}

TEST_F(DamagedInputTest, LengthNotMultipleOfSixteenIsCryptoError) {
    for (size_t drop : {1u, 5u, 15u}) {
        const Bytes cut(good.begin(), good.end() - static_cast<long>(drop));
        EXPECT_THROW(cipher.Decrypt(cut), CryptoError) << drop;
    }
    // Zero is a multiple of sixteen, but even empty text encrypts to one block, so empty input is
    // refused as well.
    EXPECT_THROW(cipher.Decrypt(Bytes{}), CryptoError);
}

TEST_F(DamagedInputTest, CryptoErrorMessageSaysDecryptionFailed) {
    AESCryptor other(std::string_view("zzz"), std::string_view(""));
    try {
        other.Decrypt(good);
        FAIL() << "no error";
    } catch (const CryptoError& e) {
        EXPECT_TRUE(std::string_view(e.what()).starts_with("decryption failed: ")) << e.what();
    }
}

// The text is rejected before any decryption, hence the other error type. The cases are a length
// that is not a multiple of four, a character outside the alphabet, padding alone, a line break,
// and data after the padding.
TEST_F(DamagedInputTest, BadBase64IsFormatError) {
    for (std::string_view text : {"abc", "ab!d", "====", "QUJD\n", "QQ==QUJD"}) {
        EXPECT_THROW(cipher.Decrypt(text), FormatError) << text;
    }
}

// A failed Decrypt must leave nothing behind that spoils the next call on the same object.
TEST_F(DamagedInputTest, CipherStillWorksAfterAFailure) {
    Bytes altered = good;
    altered.back() ^= 1;
    EXPECT_THROW(cipher.Decrypt(altered), CryptoError);
    EXPECT_EQ(cipher.Decrypt(good), plain);
}

TEST(AESCryptorTest, DisposeTwiceIsHarmlessAndUseAfterIsRefused) {
    AESCryptor cipher(std::string_view("k"), std::string_view(""));
    cipher.Dispose();
    cipher.Dispose();
    EXPECT_THROW(cipher.Encrypt(Bytes{1, 2, 3}), std::logic_error);
}  // the destructor after Dispose must not free anything again

TEST(AESCryptorTest, ByteKeyLongerThanThirtyTwoIsRefused) {
    EXPECT_THROW(AESCryptor(Bytes(33, 1), Bytes{}), std::invalid_argument);
    // The key has an allowed length here, so it is the 17-byte second argument that is refused.
    EXPECT_THROW(AESCryptor(Bytes(32, 1), Bytes(17, 1)), std::invalid_argument);
}

}  // namespace
}  // namespace KeltoProject::Commons
