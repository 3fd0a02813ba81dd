/*
 * Turns a disposal result into the message shown for it: each refusal has a fixed text.
 */
#include "reactions/disposal_reason.h"

#include "reactions/error_words.h"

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
        case Refusal::None:
            break;
    }
    // Refusal::None falls through to here, so a result with no refusal and no file error gives
    // empty text.
    return result.file.Ok() ? Text() : ErrorWords(result.file.error);
}

}  // namespace murvane
