// MD5 of bytes fed in pieces, from libcrypto: a file is hashed a slice at a time.
#pragma once

#include <optional>
#include <span>

#include "text/text.h"

struct evp_md_ctx_st;

namespace murvane {

class Md5Digest {
  public:
    Md5Digest();
    ~Md5Digest();
    Md5Digest(const Md5Digest&) = delete;
    Md5Digest& operator=(const Md5Digest&) = delete;

    void Add(std::span<const unsigned char> bytes);
    // The digest of everything added, as 32 lower-case hex digits; none when the library failed.
    // Ends the digest: nothing may be added afterwards.
    std::optional<Text> Finish();

  private:
    evp_md_ctx_st* context_;
    bool failed_ = false;
};

}  // namespace murvane
