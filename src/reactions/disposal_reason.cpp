#include "reactions/disposal_reason.h"

#include "reactions/error_words.h"

namespace murvane {

Text DisposalReason(const DisposalResult& result) {
    switch (result.refusal) {
        case Refusal::OnlyCopy:
            return "只剩这一份，不删除";
        case Refusal::FileChanged:
            return "文件已改变";
        case Refusal::NoTarget:
            return "目标目录无效";
        case Refusal::None:
            break;
    }
    return result.file.Ok() ? Text() : ErrorWords(result.file.error);
}

}  // namespace murvane
