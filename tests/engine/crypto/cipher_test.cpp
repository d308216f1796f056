/*
 * Holds the AES-256-CBC helpers to the output of the openssl command line, then checks that they
 * undo each other and turn down damaged input. The key and IV come from the passphrase alone, with
 * no salt, so the same input gives the same cipher text and can be compared with fixed strings.
 */
#include "engine/crypto/cipher.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::aes256cbc_decrypt;
using engine::aes256cbc_encrypt;
using engine::aes256cbc_encrypt_base64;

constexpr const char* kId = "38400000-8cf0-11bd-b23e-10b96e40000d";

// Two uppercase digits a byte, high half first, so 10 becomes "0A" and the 32-byte key gives 64
// digits.
std::string hex(const unsigned char* p, size_t n) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

// Expected values from: openssl enc -aes-256-cbc -nosalt -md md5 -pass pass:<id> [-P | -a -A]
TEST(Cipher, KeyAndIvMatchTheCommandLineTool) {
    auto k = engine::derive_key_iv(kId);
    EXPECT_EQ(hex(k.key.data(), k.key.size()), "5756AE9022B2EA1E47D84FEAD75220C8F26AFDE9CAE2D49E03829A296AF1FBE0");
    EXPECT_EQ(hex(k.iv.data(), k.iv.size()), "1C0EF12CF25BB470369EF948CDB69BDA");
}

// The first plaintext has 36 + 16 = 52 bytes, padded to 64 and so 88 characters of base64. The
// empty one still gives a whole block of padding, 24 characters.
TEST(Cipher, Base64MatchesTheCommandLineTool) {
    struct Case {
        std::string plaintext;
        const char* expected;
    };
    const Case cases[] = {
        {std::string(kId) + "com.example.game",
         "L9I2TXogINAzYwnBioCaf62VPmaHjSxFSJmI0BofV/UIUgS5RWcqmmHQohTprKV4QMBG+9hMSEEgNdOODWA7uA=="},
        {"", "4Tw33MJFSqa1msEAyt4XrQ=="},
    };
    for (const auto& c : cases) {
        auto encoded = aes256cbc_encrypt_base64(c.plaintext, kId);
        ASSERT_TRUE(encoded) << c.plaintext;
        EXPECT_EQ(*encoded, c.expected) << c.plaintext;
    }
}

TEST(Cipher, RoundTripsAnyLength) {
    // Lengths 15, 16 and 17 sit around the block edge and give 16, 32 and 32 bytes. The binary
    // text needs its explicit length of 8, or it would end at the zero byte.
    const std::string plaintexts[] = {"", "a", std::string(15, 'x'), std::string(16, 'y'), std::string(17, 'z'),
                                      std::string("bin\0ary\xff", 8), std::string(1000, 'q')};
    for (const auto& p : plaintexts) {
        auto cipher = aes256cbc_encrypt(p, kId);
        ASSERT_TRUE(cipher) << p.size();
        EXPECT_EQ(cipher->size(), (p.size() / 16 + 1) * 16) << p.size();  // PKCS#7 always adds a block's worth at most
        EXPECT_EQ(aes256cbc_decrypt(*cipher, kId), p) << p.size();
    }
}

TEST(Cipher, DamagedOrForeignCipherDoesNotDecryptToThePlaintext) {
    const std::string plaintext = "some secret text";
    auto cipher = aes256cbc_encrypt(plaintext, kId);
    ASSERT_TRUE(cipher);
    EXPECT_FALSE(aes256cbc_decrypt(cipher->substr(0, cipher->size() - 1), kId));
    EXPECT_FALSE(aes256cbc_decrypt("", kId));
    // A wrong key can by chance leave valid padding, so the result need not be empty, only
    // different.
    EXPECT_NE(aes256cbc_decrypt(*cipher, "another key"), plaintext);
}

}  // namespace
