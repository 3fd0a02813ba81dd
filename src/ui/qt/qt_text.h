// Texts are UTF-8 bytes; the widgets show them as QString. Bytes that are not valid UTF-8 are
// drawn as U+FFFD, so whatever must come back byte for byte is kept beside the widget.
#pragma once

#include <QString>
#include <string_view>

#include "platform/legacy_text.h"
#include "platform/shown_text.h"
#include "text/text.h"

namespace murvane {

inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// What the screen shows of a Text: each name of a path (each piece between "/" or line breaks)
// that is not UTF-8, a name from an old disk, is read in the legacy code page when a converter
// is given. The Text itself stays the bytes it is.
inline QString ToShownQString(std::string_view text, LegacyTextConverter* legacyText) {
    if (legacyText == nullptr || IsValidUtf8(text)) return ToQString(text);
    return ToQString(ShownText(text, *legacyText));
}

inline Text ToText(const QString& text) {
    return text.toUtf8().toStdString();
}

}  // namespace murvane
