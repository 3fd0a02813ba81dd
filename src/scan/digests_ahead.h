// The MD5 digests a scan by MD5 will ask for, made by the read-ahead's readers before the walk
// reaches the files, so that the walk's thread finds them ready and a second core does the
// hashing. Only a file that shares its size and its ends with another, physically different file
// has to be hashed (platform/content_pre_filter.h): the readers learn sizes as they open files,
// read the ends of a file once a second file of its size is known, the first one of that size
// with it, and hash a file once a second file of its signature is known, the first one of that
// signature with it. Each file is hashed at most once, by a reader or by the walk's thread,
// whichever takes it first.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/content_hasher.h"
#include "platform/content_pre_filter.h"
#include "platform/file_identity.h"
#include "text/text.h"

namespace murvane {

class DigestsAhead {
  public:
    // A reader's part, for a file it read the tags of: `stamp` is what `path` led to then.
    // Hashes, on the calling thread, whichever of this file and the first one of its size are
    // due and were not taken by anyone else. `keepGoing` runs between two slices; its false
    // abandons the hash.
    void HashDue(const Text& path, const FileStamp& stamp, std::span<unsigned char> slice,
                 const std::function<bool()>& keepGoing);
    // The same for a file the reader has not opened: it is opened to learn its size, and that
    // open serves its ends and its hash when they are due. Tells whether the bytes of this file
    // whose ends it read, or of a file it hashed, were not in memory; none when it read none.
    std::optional<bool> OpenAndHashDue(const Text& path, std::span<unsigned char> slice,
                                       const std::function<bool()>& keepGoing);

    // Until readers are at work nothing is hashed ahead, and the walk's thread hashes as a plain
    // scan does, keeping no account. Told by the read-ahead.
    void ReadersAtWork() { readersAtWork_ = true; }
    bool AnyReaderAtWork() const { return readersAtWork_; }

    // The walk's part. A file the walk hands over that no reader opened.
    void Note(const Text& path, const FileStamp& stamp);
    // What a reader made, or is making, of the file `stamp` describes, unchanged: its digest
    // (an empty text while the reader is at it) and its ends. None when no reader hashed that
    // very file.
    struct Ahead {
        Text hex;
        std::uint64_t ends = 0;
    };
    std::optional<Ahead> Find(const FileStamp& stamp);
    // The digest of the file `stamp` describes, when a reader made it from that very file;
    // waits for a reader that is at it, running `keepGoing` every few milliseconds meanwhile
    // (its false gives a stopped outcome). None when the caller is to hash the file itself: no
    // reader will start on it afterwards.
    std::optional<Md5Outcome> Take(const FileStamp& stamp, const std::function<bool()>& keepGoing);

    // How many files the readers hashed to the end.
    long long HashedCount();

  private:
    enum class State { Hashing, Done, Failed, TakenByWalk };
    struct Record {
        State state = State::Hashing;
        FileStamp stamp;  // of the file the reader hashes
        Text hex;
        std::uint64_t ends = 0;
    };
    struct Due {
        Text path;
        FileStamp stamp;
        std::uint64_t ends = 0;  // known once it is past its size
    };
    // The file a reader is at, open already (`fd`) or not (-1), and whether its ends were in
    // memory, once they were read.
    struct Current {
        Due file;
        int fd = -1;
        std::optional<bool> waitedForDisk;
    };

    std::vector<Due> ClaimDue(Current& current, std::span<unsigned char> slice);
    std::optional<ContentSignature> SignatureOf(Due& file, int fd, std::span<unsigned char> slice,
                                                std::optional<bool>* waitedForDisk = nullptr);
    void JoinSignature(const ContentSignature& signature, Due file, std::vector<Due>& due);
    void HashAgain(const Due& due, std::span<unsigned char> slice,
                   const std::function<bool()>& keepGoing, bool* waitedForDisk = nullptr);
    void HashOpen(int fd, const Due& due, std::span<unsigned char> slice,
                  const std::function<bool()>& keepGoing, bool* waitedForDisk = nullptr);
    void Finish(const FileId& id, const Md5Outcome& md5);

    std::mutex mutex_;
    std::condition_variable finished_;
    ContentPreFilter<Due> firstOfKind_;
    std::unordered_map<FileId, Record, FileIdHash> records_;
    bool walkWaits_ = false;
    long long hashed_ = 0;
    std::atomic<bool> readersAtWork_{false};
};

}  // namespace murvane
