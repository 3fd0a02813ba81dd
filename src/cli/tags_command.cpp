/*
 * Implements the tags command. It reads the options and files, builds tag tables once for the
 * chosen code page, reads each file's track info with them and writes one JSON object per line.
 * The field table fixes the key order, and the picture's size, with its hex bytes when asked for,
 * is placed between duration and extra2.
 */
#include <span>
#include <string>

#include "cli/cli.h"
#include "cli/json_writer.h"
#include "tags/owned_tag_tables.h"
#include "tags/read_track_info.h"

namespace murvane {
namespace {

// Pairs a JSON key with a pointer to a TrackInfo text member, so one loop writes every field.
struct TextField {
    const char* name;
    Text TrackInfo::*field;
};

// The record's text fields in their order; `picture` stands between duration and extra2.
constexpr TextField kFieldsBeforePicture[] = {
    {"artist", &TrackInfo::artist},
    {"title", &TrackInfo::title},
    {"album", &TrackInfo::album},
    {"rights", &TrackInfo::rights},
    {"comment", &TrackInfo::comment},
    {"track", &TrackInfo::track},
    {"encodedBy", &TrackInfo::encodedBy},
    {"genre", &TrackInfo::genre},
    {"lyrics", &TrackInfo::lyrics},
    {"year", &TrackInfo::year},
    {"url", &TrackInfo::url},
    {"composer", &TrackInfo::composer},
    {"extra1", &TrackInfo::extra1},
    {"spare1", &TrackInfo::spare1},
    {"bitrate", &TrackInfo::bitrate},
    {"sampleRate", &TrackInfo::sampleRate},
    {"channels", &TrackInfo::channels},
    {"spare2", &TrackInfo::spare2},
    {"spare3", &TrackInfo::spare3},
    {"duration", &TrackInfo::duration},
};

void WriteRecord(std::ostream& out, const Text& path, const TrackInfo& info, bool withPicture) {
    JsonWriter json(out);
    json.Raw("{\"path\": ");
    json.Text(path);
    for (const TextField& field : kFieldsBeforePicture) {
        json.Raw(", \"");
        json.Raw(field.name);
        json.Raw("\": ");
        // Reads the member the table entry points at from this record.
        json.Text(info.*field.field);
    }
    // The size is always written, even 0 for no picture; the bytes only with --picture.
    json.Raw(", \"picture\": {\"size\": " + std::to_string(info.picture.size()));
    if (withPicture) {
        json.Raw(", \"hex\": ");
        json.Hex(info.picture);
    }
    json.Raw("}, \"extra2\": ");
    json.Text(info.extra2);
    // Closes the record and ends the line, giving one object per file.
    json.Raw("}\n");
}

}  // namespace

int RunTagsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool withPicture = false;
    std::optional<Text> tagEncoding;
    std::vector<Text> files;
    // Options and files may come in any order; only arguments starting with "--" are taken as
    // options.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--picture") {
            withPicture = true;
        } else if (arg == kTagEncodingOption) {
            // The option as the last argument has no value to take.
            if (i + 1 == args.size()) return UsageError(err, arg + " needs a NAME");
            // The pre-increment consumes the value so it is not read again as a file.
            tagEncoding = args[++i];
        } else if (arg.starts_with("--")) {
            return UsageError(err, "unknown option '" + arg + "'");
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) return UsageError(err, "tags needs at least one FILE");
    // An unusable encoding ends the command with the usage error code before any file is read.
    const std::optional<Text> codePage = TagCodePageFor(tagEncoding, err);
    if (!codePage) return kCliUsageError;

    // Built once and shared by every file.
    OwnedTagTables tables(*codePage);
    for (const Text& file : files)
        WriteRecord(out, file, ReadTrackInfo(file, tables.View()), withPicture);
    return 0;
}

}  // namespace murvane
