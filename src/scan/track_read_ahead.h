// Reads the tags of the files the walk is about to hand over on a few threads of its own, so that
// a cold disk is kept busy with many reads at once while the decisions stay on the walk's thread
// and in the walk's order. From memory one thread reads faster than it could hand work to
// others, so the readers start only once files were found not to be in memory. Idle readers list
// the directories the walk will enter next and start the fetch of the bytes their files keep tags
// in, so that the walk does not wait for the disk between one directory and the next; the files
// they open for it stay open for the reads that follow. In a scan by MD5 the readers also hash the
// files that have to be hashed, once their sizes show it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/cache_warming.h"
#include "platform/file_identity.h"
#include "platform/regular_file.h"
#include "platform/warmed_files.h"
#include "scan/digests_ahead.h"
#include "tags/read_track_info.h"
#include "text/text.h"

namespace murvane {

// The disk is kept busy mostly by warming directories ahead, which asks for many files' first
// bytes without a thread waiting on each; the readers parse. Measured cold on a two-core virtual
// machine, 8 readers with 32 directories warmed scanned 100 000 files in 2.2 s where 16 readers
// with 8 directories took 2.8 s: more readers than cores mostly compete for them.
struct ReadAheadShape {
    int threads = 8;
    // How many files past the one in turn may be read: bounds the records held (pictures
    // included, and their files where the records hold them open) and the reads wasted when a
    // scan stops.
    std::size_t window = 256;
    // How many of the directories the walk enters next may be warmed.
    std::size_t directoryWindow = 32;
    // The readers start once this many files in a row were not in memory when they were read.
    // Cold, the walk's thread reads that many alone first (about a millisecond from an SSD).
    // A mostly warm library where the system let some files go has short runs of cold files;
    // readers started there read its warm rest slower than the walk alone. With 3 files in
    // every 200 evicted (bench/partly_cached_bench.sh), 100 000 files took 1.12 s at 16 and
    // 1.40 s at 2; cold scans took the same time either way.
    int coldReadsBeforeReaders = 16;
    // How many readers work before that, from the first file on; in a scan by MD5 they only
    // hash. None by default: on a shared two-core virtual machine, a reader hashing ahead of a
    // warm walk cost the walk's thread about as much as the hashes it took over (the same
    // files' pages and inodes then travel between the cores).
    int readersWhileWarm = 0;
};

// What a read-ahead did, for the tests that watch it work: records taken as a reader read them,
// records read at their turn on the walk's thread, directories warmed, and the descriptors the
// warming kept.
struct ReadAheadCounts {
    long long readAhead = 0;
    long long readAtTurn = 0;
    long long directoriesWarmed = 0;
    WarmedCounts warmed;
};

// Every call comes from one thread, the walk's. The readers start when they are first put to
// work, and are joined when the object goes, whether the walk ended, was stopped or the window
// was closed.
class TrackReadAhead {
  public:
    using NameFilter = std::function<bool(const Text& name)>;

    // `tables` serve the walk's thread; each reader converts legacy text with a converter of
    // its own for `codePage`, as a converter keeps state between calls. `wanted` picks the files
    // worth warming in a directory announced ahead. With `digests` the readers hash into it the
    // files that share their size; it must outlive this object. With `keepFilesOpen` each record
    // holds its file open for the caller to read its bytes.
    TrackReadAhead(const TagTables& tables, const Text& codePage, ReadAheadShape shape,
                   NameFilter wanted = {}, DigestsAhead* digests = nullptr,
                   bool keepFilesOpen = false);
    ~TrackReadAhead();
    TrackReadAhead(const TrackReadAhead&) = delete;
    TrackReadAhead& operator=(const TrackReadAhead&) = delete;

    // Announces files in the order they will be taken; a file announced but never taken (it was
    // skipped, or the walk stopped) only costs its read.
    void Expect(std::vector<Text> paths);
    // Whether a reader works and so would read announced files. Until then, announcing them
    // would cost a warm scan a path and a queued job per file for nothing.
    bool WantsFilesAhead() const { return readersAtWork_ > 0; }

    // Announces the directories the walk will enter next, in order, before those announced
    // earlier (the walk goes depth first). Entering tells which one the walk has reached.
    void ExpectDirectories(const std::vector<Text>& dirs);
    void Entering(const Text& dir);

    // The record of `path`, whose stamp at its turn is `stamp`. A record read ahead is used only
    // when it came from that very file, unchanged; otherwise the file is read again now, through
    // `opened` when the caller opened it at its turn.
    StampedTrack Take(const Text& path, const std::optional<FileStamp>& stamp,
                      OpenedFile opened = {});

    // Whether the files taken next are read by the caller's thread at their turn, as they are
    // until the readers are put to work: a file the caller opens at its turn then serves that
    // read.
    bool ReadsAtTurn() const { return !AllReadersAtWork() || shape_.threads == 0; }

    // Blocks until every announced file within the window has been read, and hashed where that
    // was due, so that a caller can know which records and digests wait ready.
    void WaitForReads();

    ReadAheadCounts Counts();

  private:
    enum class JobState { Waiting, Reading, Done };
    struct Job {
        explicit Job(Text announced) : path(std::move(announced)) {}
        Text path;
        JobState state = JobState::Waiting;
        // Kept apart: a record is large, and in a warm scan no job gets one.
        std::unique_ptr<StampedTrack> read;
    };
    struct DirectoryJob {
        Text path;
        bool claimed = false;
    };

    struct ReadFrom {
        Text path;  // only where the readers hash
        std::optional<FileStamp> stamp;
    };

    void StartReaders();
    void Serve(int index);
    bool AllReadersAtWork() const { return readersAtWork_ >= shape_.threads; }
    bool FileWorkAvailable() const;
    std::optional<Text> ClaimDirectory();
    // Whether to warm the file `name` of a directory ahead, and where its tag bytes lie.
    std::optional<TagBytes> WarmedBytesOf(const Text& name) const;
    ReadFrom ReadFile(std::unique_lock<std::mutex>& lock, const TagTables& tables);
    void HashOnly(std::unique_lock<std::mutex>& lock, std::unique_ptr<unsigned char[]>& slice);
    std::optional<bool> HashDue(std::unique_lock<std::mutex>& lock, const ReadFrom& file,
                                std::unique_ptr<unsigned char[]>& slice);
    void NoteUnseen(const Text& path, const std::optional<FileStamp>& stamp);
    void WaitForFront(std::unique_lock<std::mutex>& lock);
    void DropFront();
    void WakeAReaderIfWorkWaits();
    StampedTrack ReadNow(const Text& path, const std::optional<FileStamp>& stamp,
                         OpenedFile opened);
    OpenedFile TakeWarmed(const Text& path);
    OpenedFile WarmedAsAtTurn(const Text& path, const std::optional<FileStamp>& stamp);
    void CountColdRead(bool waitedForDisk);
    void PutAllReadersToWork();

    const TagTables tables_;
    const Text codePage_;
    int coldReads_ = 0;                // the walk's thread only
    long long readAhead_ = 0;          // the same
    long long readAtTurn_ = 0;         // the same
    long long directoriesWarmed_ = 0;  // under the lock
    Text lastEntered_;                 // the same
    int coldHashes_ = 0;               // in a row, by the readers that only hash; under the lock
    // The readers with a lower index than this work; the others wait to be put to work. Set
    // under the lock, read without it by the walk's thread.
    std::atomic<int> readersAtWork_ = 0;
    const ReadAheadShape shape_;
    const NameFilter wanted_;
    DigestsAhead* const digests_;
    const bool keepFilesOpen_;
    std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable putToWork_;
    std::condition_variable jobDone_;
    // The front is the next file in turn; jobs before `started_` have been claimed by a reader.
    // A deque keeps a claimed job where it is while later ones are appended.
    std::deque<Job> jobs_;
    std::size_t started_ = 0;
    std::size_t reading_ = 0;
    std::size_t hashing_ = 0;
    std::deque<DirectoryJob> directories_;       // the front is the next one the walk enters
    WarmedFiles warmed_{WarmedFilesCapacity()};  // filled by the warming, read by whoever reads
    int idleReaders_ = 0;
    bool takerWaits_ = false;
    bool stopping_ = false;
    // The same, for a reader warming a directory or hashing a file unlocked.
    std::atomic<bool> ending_{false};
    std::vector<std::thread> readers_;
};

}  // namespace murvane
