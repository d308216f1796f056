/*
 * Encrypts and decrypts byte strings with AES-256-CBC through OpenSSL, with key and IV both
 * derived from a key text. The public functions go through run(), which does either direction and
 * returns an empty optional on failure. Key material lives in a ScopedKeyIv for the length of one
 * call.
 */
#include "engine/crypto/cipher.hpp"

#include "engine/util/base64.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>

namespace engine {

namespace {

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

// Wipes the derived key material however the caller leaves.
struct ScopedKeyIv {
    AesKeyIv k;
    explicit ScopedKeyIv(std::string_view key_text) : k(derive_key_iv(key_text)) {}
    // OPENSSL_cleanse is used because a plain memset on an object about to die may be optimised
    // away.
    ~ScopedKeyIv() { OPENSSL_cleanse(&k, sizeof k); }
    ScopedKeyIv(const ScopedKeyIv&) = delete;
    ScopedKeyIv& operator=(const ScopedKeyIv&) = delete;
};

// Does the whole input in one pass; encrypt picks the direction and the wording of the error line.
std::optional<std::string> run(std::string_view input, std::string_view key_text, bool encrypt) {
    // One block of room for the padding, and EVP counts in int.
    if (input.size() > static_cast<size_t>(INT_MAX) - 2 * EVP_MAX_BLOCK_LENGTH) return std::nullopt;
    Ctx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    ScopedKeyIv kiv(key_text);
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, kiv.k.key.data(), kiv.k.iv.data(),
                          encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Encryption pads up to the next full block, and adds a whole one when the input already fits:
    // 20 bytes give 32, 16 bytes also give 32, and empty input gives 16.
    std::string out(input.size() + EVP_MAX_BLOCK_LENGTH, '\0');
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    int last = 0;
    // Final writes the held-back last block right after what Update wrote. When decrypting, it
    // also checks the padding.
    if (EVP_CipherUpdate(ctx.get(), dst, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), dst + written, &last) != 1) {
        std::fprintf(stderr, "cipher: %s failed\n", encrypt ? "encryption" : "decryption");
        // A failed decryption may already have written plain text here, so the buffer is wiped
        // before it is freed.
        OPENSSL_cleanse(out.data(), out.size());
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(written) + static_cast<size_t>(last));
    return out;
}

}  // namespace

// The 48 bytes needed come from three chained 16-byte digests: the first 32 are the key and the
// last 16 the IV.
AesKeyIv derive_key_iv(std::string_view key_text) {
    AesKeyIv k{};
    // MD5, one round, no salt: the house-ad service decrypts with exactly this, and
    // `openssl enc -aes-256-cbc -nosalt -md md5 -pass pass:KEY` reproduces it.
    EVP_BytesToKey(EVP_aes_256_cbc(), EVP_md5(), nullptr, reinterpret_cast<const unsigned char*>(key_text.data()),
                   static_cast<int>(std::min<size_t>(key_text.size(), INT_MAX)), 1, k.key.data(), k.iv.data());
    return k;
}

std::optional<std::string> aes256cbc_encrypt(std::string_view plaintext, std::string_view key_text) {
    return run(plaintext, key_text, true);
}

std::optional<std::string> aes256cbc_decrypt(std::string_view cipher, std::string_view key_text) {
    return run(cipher, key_text, false);
}

std::optional<std::string> aes256cbc_encrypt_base64(std::string_view plaintext, std::string_view key_text) {
    auto raw = aes256cbc_encrypt(plaintext, key_text);
    if (!raw) return std::nullopt;
    return base64_encode(*raw);
}

}  // namespace engine
