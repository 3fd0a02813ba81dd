/*
 * Turns a disposal result into the Chinese words shown to the user. A refusal maps to a fixed
 * phrase; with no refusal, the file operation's outcome decides. DoneWords chooses a success
 * phrase by action, and a symbolic-link deletion comes first.
 */
#include "disposal/disposal_reason.h"

#include "disposal/error_words.h"

namespace murvane {

Text DisposalReason(const DisposalResult& result) {
    switch (result.refusal) {
        case Refusal::OnlyCopy:
            return "只剩这一份，不删除";
        case Refusal::FileChanged:
            return "文件已改变";
        case Refusal::FileGone:
            return "文件不存在";
        case Refusal::KeptCopyChanged:
            return "保留的那一份已不在或已改变";
        case Refusal::EarlierScan:
            return "列表来自之前的搜索，请重新选择";
        case Refusal::NoTarget:
            return "目标目录无效";
        case Refusal::OnOverlay:
            return "叠加文件系统，无法确认是否同一文件";
        case Refusal::LinkNotMoved:
            return "符号链接，未移动";
        case Refusal::NoTrash:
            return "无法放入回收站";
        case Refusal::None:
            break;
    }
    // Only Refusal::None reaches here; a successful file operation has no reason.
    if (result.file.Ok()) return Text();
    // A source file changed during the operation reads the same as the FileChanged refusal.
    if (result.file.IsSourceChanged()) return "文件已改变";
    return ErrorWords(result.file.error);
}

Text DoneWords(DisposalAction action, const DisposalResult& result) {
    // Checked before the action, so a deleted link is never reported as the file's deletion.
    if (result.linkOnly) return "已删除符号链接（它指向的文件仍在）";
    switch (action) {
        case DisposalAction::Trash:
            return "已放入回收站";
        case DisposalAction::Delete:
            return "已删除";
        case DisposalAction::Move:
            break;
    }
    return "已移走";
}

}  // namespace murvane
