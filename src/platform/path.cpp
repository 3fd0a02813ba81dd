#include "platform/path.h"

namespace murvane {

Text FileNameOf(const Text& path) {
    const auto length = static_cast<long long>(path.size());
    return LastBytes(path, length - FindLastChar(path, kPathSeparator));
}

}  // namespace murvane
