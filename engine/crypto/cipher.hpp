#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct AesKeyIv {
    std::array<unsigned char, 32> key;
    std::array<unsigned char, 16> iv;
};

// The one place where a key text becomes the AES-256 key and IV.
AesKeyIv derive_key_iv(std::string_view key_text);

// AES-256-CBC with PKCS#7 padding; the results are raw bytes. Empty on failure,
// including a wrong key or a damaged cipher text.
std::optional<std::string> aes256cbc_encrypt(std::string_view plaintext, std::string_view key_text);
std::optional<std::string> aes256cbc_decrypt(std::string_view cipher, std::string_view key_text);
// The cipher bytes as standard padded Base64.
std::optional<std::string> aes256cbc_encrypt_base64(std::string_view plaintext, std::string_view key_text);

}  // namespace engine
