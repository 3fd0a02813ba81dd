/*
 * Turns an errno into a short Chinese phrase for the window. Errnos that a user would act on alike
 * share one phrase, and any errno not listed falls to the default, which names it by number.
 */
#include "disposal/error_words.h"

#include <cerrno>

namespace murvane {

Text ErrorWords(int error) {
    switch (error) {
        case ENOENT:
            return "文件不存在";
        case EEXIST:
        // ENOTEMPTY is what renaming onto a directory that still holds entries gives, so to the
        // user it means the same as EEXIST: the target is already there.
        case ENOTEMPTY:
            return "目标已存在";
        case EACCES:
        case EPERM:
            return "权限不够";
        case EROFS:
            return "磁盘只读";
        case ENOSPC:
        case EDQUOT:
            return "磁盘已满";
        case EFBIG:
            return "文件太大";
        case EXDEV:
            return "不能跨文件系统移动";
        case EISDIR:
            return "这是一个目录";
        case ENOTDIR:
            return "不是目录";
        case ENAMETOOLONG:
            return "路径太长";
        case ELOOP:
            return "符号链接太多层";
        case EIO:
            return "读写出错";
        case EBUSY:
        case ETXTBSY:
            return "文件正被使用";
        case EMFILE:
        case ENFILE:
            return "打开的文件太多";
        case ENOMEM:
            return "内存不足";
        case EINVAL:
            return "操作无效";
        case ENOTCONN:
        case ESTALE:
        case ETIMEDOUT:
        case EHOSTDOWN:
        case EHOSTUNREACH:
            return "网络文件系统无法访问";
        case ENODEV:
        case ENXIO:
            return "设备不存在";
        case EAGAIN:
        // Both errnos report a passing condition rather than a lasting fault, so the phrase tells
        // the user that trying again may work.
        case EINTR:
            return "暂时无法访问，请重试";
        case ENOTSUP:
            return "文件系统不支持";
        default:
            return "错误 " + NumberText(error);
    }
}

}  // namespace murvane
