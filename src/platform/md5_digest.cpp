#include "platform/md5_digest.h"

#include <openssl/evp.h>

#include <array>
#include <memory>

namespace murvane {
namespace {

// Looked up once: letting every digest find the algorithm by itself costs more than hashing a
// small file.
const EVP_MD* Md5Algorithm() {
    static const EVP_MD* const algorithm = EVP_MD_fetch(nullptr, "MD5", nullptr);
    return algorithm;
}

struct FreeContext {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// A context costs allocations to set up, more than hashing a small file: each thread keeps the
// last one for its next digest.
thread_local std::unique_ptr<EVP_MD_CTX, FreeContext> spareContext;

}  // namespace

Md5Digest::Md5Digest() : context_(spareContext ? spareContext.release() : EVP_MD_CTX_new()) {
    failed_ = context_ == nullptr || Md5Algorithm() == nullptr ||
              EVP_DigestInit_ex2(context_, Md5Algorithm(), nullptr) != 1;
}

Md5Digest::~Md5Digest() {
    if (spareContext || context_ == nullptr) {
        EVP_MD_CTX_free(context_);
        return;
    }
    spareContext.reset(context_);
}

void Md5Digest::Add(std::span<const unsigned char> bytes) {
    if (failed_ || bytes.empty()) return;
    failed_ = EVP_DigestUpdate(context_, bytes.data(), bytes.size()) != 1;
}

std::optional<Text> Md5Digest::Finish() {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (failed_ || EVP_DigestFinal_ex(context_, digest.data(), &length) != 1) return std::nullopt;
    failed_ = true;  // a finished context takes no more bytes
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::array<char, 2 * EVP_MAX_MD_SIZE> hex{};
    for (unsigned int i = 0; i < length; ++i) {
        hex[2 * i] = kHexDigits[digest[i] >> 4];
        hex[2 * i + 1] = kHexDigits[digest[i] & 0x0F];
    }
    return Text(hex.data(), 2 * length);
}

}  // namespace murvane
