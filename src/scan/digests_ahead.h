// The MD5 digests a scan by MD5 will ask for, made by the read-ahead's readers before the walk
// reaches the files, so that the walk's thread finds them ready and a second core does the
// hashing. Only a file that shares its size with another, physically different file has to be
// hashed: the readers learn sizes as they open files, and a file is hashed once a second file of
// its size is known, the first one of that size with it. Each file is hashed at most once, by a
// reader or by the walk's thread, whichever takes it first.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/content_hasher.h"
#include "platform/file_identity.h"
#include "text/text.h"

namespace murvane {

class DigestsAhead {
  public:
    // A reader's part. `stamp` is what `path` led to when the reader opened it: hashes, on the
    // calling thread, whichever of this file and the first one of its size are due and were not
    // taken by anyone else. `keepGoing` runs between two slices; its false abandons the hash.
    void HashDue(const Text& path, const FileStamp& stamp, std::span<unsigned char> slice,
                 const std::function<bool()>& keepGoing);

    // The walk's part. A file the walk hands over, which the readers may not have opened.
    void Note(const Text& path, const FileStamp& stamp);
    // Whether a reader hashed, or is hashing, the file `stamp` describes, unchanged.
    bool Holds(const FileStamp& stamp);
    // The digest of the file `stamp` describes, when a reader made it from that very file;
    // waits for a reader that is at it, running `keepGoing` every few milliseconds meanwhile
    // (its false gives a stopped outcome). None when the caller is to hash the file itself: no
    // reader will start on it afterwards.
    std::optional<Md5Outcome> Take(const FileStamp& stamp, const std::function<bool()>& keepGoing);

    // How many files the readers hashed to the end.
    long long HashedCount();

  private:
    enum class State { Claimed, Hashing, Done, Failed, TakenByWalk };
    struct Record {
        State state = State::Claimed;
        FileStamp stamp;  // what the reader opened; known from Hashing on
        Text hex;
    };
    struct FirstOfSize {
        FileId id;
        Text path;
    };
    struct Due {
        Text path;
        FileId id;
    };

    std::vector<Due> ClaimDue(const Text& path, const FileStamp& stamp);
    void Hash(const Due& due, std::span<unsigned char> slice,
              const std::function<bool()>& keepGoing);
    void Finish(const FileId& id, const Md5Outcome& md5);
    bool InFlight(const Record& record, const FileStamp& stamp) const;

    std::mutex mutex_;
    std::condition_variable finished_;
    std::unordered_map<long long, FirstOfSize> firstOfSize_;
    std::unordered_map<FileId, Record, FileIdHash> records_;
    bool walkWaits_ = false;
    long long hashed_ = 0;
};

}  // namespace murvane
