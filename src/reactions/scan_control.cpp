#include "reactions/scan_control.h"

#include "disposal/error_words.h"
#include "match/match_options.h"
#include "match/matcher.h"
#include "platform/directory_check.h"
#include "platform/file_content_hasher.h"
#include "reactions/form_match_view.h"
#include "scan/ahead_content_hasher.h"
#include "scan/digests_ahead.h"
#include "scan/directory_walker.h"
#include "scan/read_ahead_walk_host.h"
#include "scan/track_read_ahead.h"
#include "tags/music_kind.h"
#include "tags/read_track_info.h"
#include "text/text.h"
#include "ui/panes.h"

namespace murvane {
namespace {

TrackReadAhead::NameFilter WantedNames(const MatchOptions& options) {
    return [options](const Text& name) { return WantsKind(options, MusicKindOf(name)); };
}

// The walk's view of the running program.
class ScanHost : public ReadAheadWalkHost {
  public:
    explicit ScanHost(AppContext& app)
        : ReadAheadWalkHost(readAhead_),
          app_(app),
          view_(app.form),
          legacyText_(app.state.TagCodePage),
          readAhead_(TagTables{app.state.Id3v1GenreNames, app.state.WmaAttributeNames, legacyText_},
                     app.state.TagCodePage, ReadAheadShape{}, WantedNames(app.state.matchOptions),
                     app.state.matchOptions.byMd5 ? &digestsAhead_ : nullptr,
                     app.state.matchOptions.bySize || app.state.matchOptions.byMd5),
          // Between two slices of a large file the window runs its events as between files.
          hasher_([this] { return KeepHashing(); }),
          aheadHasher_(hasher_, digestsAhead_, [this] { return KeepHashing(); }),
          legacyNames_(app.state.TagCodePage),
          matcher_(
              app.state.match, app.state.matchOptions, view_,
              [this](const Text& path, const std::optional<FileStamp>& stamp, OpenedFile opened) {
                  return Take(path, stamp, std::move(opened));
              },
              app.state.matchOptions.byMd5 ? static_cast<ContentHasher&>(aheadHasher_) : hasher_,
              &legacyNames_) {}
    void ProcessPendingEvents() override { app_.form.ProcessPendingEvents(); }
    bool StopRequested() const override { return app_.state.ScanStopFlag == 1; }
    bool WantsKind(MusicKind kind) const override {
        return murvane::WantsKind(app_.state.matchOptions, kind);
    }
    void MatchFile(const Text& path, const std::optional<FileStamp>& stamp,
                   OpenedFile opened) override {
        matcher_.MatchFile(path, stamp, std::move(opened));
    }

  private:
    bool KeepHashing() {
        ProcessPendingEvents();
        return !StopRequested();
    }

    AppContext& app_;
    FormMatchView view_;
    LegacyTextConverter legacyText_;
    DigestsAhead digestsAhead_;  // the readers hash into it until they end
    TrackReadAhead readAhead_;   // its readers end before the scan returns, however it ends
    FileContentHasher hasher_;
    AheadContentHasher aheadHasher_;
    LegacyTextConverter legacyNames_;  // the matcher's, for file names that are not UTF-8
    Matcher matcher_;
};

MatchOptions SnapshotOptions(const Form& form) {
    MatchOptions options;
    options.byMd5 = form.Tick(Control::选择框_MD5);
    options.bySize = form.Tick(Control::选择框_大小);
    options.byFileName = form.Tick(Control::选择框_文件名);
    options.byTitle = form.Tick(Control::选择框_歌曲名);
    options.byArtist = form.Tick(Control::选择框_艺术家);
    options.wantMp3 = form.Tick(Control::选择框_MP3);
    options.wantWma = form.Tick(Control::选择框_WMA);
    options.wantOtherKinds = form.Tick(Control::选择框_其他格式);
    options.foldSpellings = form.Tick(Control::选择框_繁简通配);
    return options;
}

// Why the search directory cannot be walked, as the first line of the message; empty when it can.
Text SearchDirectoryProblem(const Text& directory) {
    const DirectoryCheck check = CheckSearchDirectory(directory);
    switch (check.trouble) {
        case DirectoryTrouble::None:
            return {};
        case DirectoryTrouble::NotAbsolute:
            return "无法打开目录（请给出以 / 开头的完整路径）";
        case DirectoryTrouble::Missing:
            return "目录不存在";
        case DirectoryTrouble::NotDirectory:
            return "无法打开目录（这是一个文件，不是目录）";
        case DirectoryTrouble::Unreadable:
            break;
    }
    return "无法打开目录（" + ErrorWords(check.error) + "）";
}

// The path goes on a line of its own: a name from an old disk is shown read in its code page,
// which must not take the words with it.
void RefuseSearchDirectory(Form& form, const Text& directory, const Text& problem) {
    form.SetPane(kTaskPane, " 搜索未进行：" + problem);
    form.ShowMessage(problem + "\n" + directory, " 提示...", MessageKind::OkError);
}

void StartScan(AppContext& app) {
    Form& form = app.form;
    form.ClearRows(Control::超级列表框_主);
    app.state.ScanStopFlag = 0;
    form.SetCaption(Control::按钮2, "停止");
    form.SetPane(kTaskPane, " 请稍等，正在初始化...");
    app.state.matchOptions = MatchOptions{};
    ResetScanState(app.state.match);
    app.state.DisposedCount = 0;
    ++app.state.ScanNumber;
    app.state.disposalOutcomes.clear();
    app.state.matchOptions = SnapshotOptions(form);

    Text directory = form.GetText(Control::编辑框1);
    const Text problem = directory.size() > 1 ? SearchDirectoryProblem(directory) : Text();
    if (directory.size() <= 1) {
        form.ShowMessage("目录选择错误", " 提示...", MessageKind::OkError);
    } else if (!problem.empty()) {
        RefuseSearchDirectory(form, directory, problem);
    } else {
        ScanHost host(app);
        DirectoryWalker(host).WalkDirectory(directory);
    }

    // A scan that did not run leaves the pane saying so.
    if (problem.empty()) form.SetPane(kTaskPane, " 恭喜，搜索完毕！！");
    app.state.ScanStopFlag = 1;
    form.SetCaption(Control::按钮2, "开始");
}

void RequestStop(AppContext& app) {
    app.state.ScanStopFlag = 1;
    app.form.SetCaption(Control::按钮2, "开始");
    app.form.SetPane(kTaskPane, " 已停止工作!");
}

}  // namespace

void StartStopClicked(AppContext& app) {
    if (app.state.ScanStopFlag == 1) {
        StartScan(app);
    } else {
        RequestStop(app);
    }
}

}  // namespace murvane
