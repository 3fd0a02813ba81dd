#include "reactions/disposal_reason.h"

#include <cerrno>
#include <cstring>

namespace murvane {
namespace {

Text ErrorReason(int error) {
    switch (error) {
        case EEXIST:
        case ENOTEMPTY:
            return "目标已存在";
        case EACCES:
        case EPERM:
            return "权限不够";
        case ENOENT:
            return "文件不存在";
        case EXDEV:
            return "不能跨文件系统移动";
        case ENOSPC:
        case EDQUOT:
            return "磁盘已满";
        case EROFS:
            return "磁盘只读";
        case EBUSY:
        case ETXTBSY:
            return "文件正被使用";
        case EIO:
            return "读写出错";
        case ENAMETOOLONG:
            return "路径太长";
        default:
            return std::strerror(error);  // UI thread only
    }
}

}  // namespace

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
    return result.file.Ok() ? Text() : ErrorReason(result.file.error);
}

}  // namespace murvane
