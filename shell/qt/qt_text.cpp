#include "shell/qt/qt_text.h"

#include <algorithm>

#include "text/code_page.h"

namespace trialdesk {

QString to_qstring(const GbkText& text) {
    // Numbers, ids and addresses are plain ASCII, the same bytes in GBK and
    // Latin-1: the list view shows many of them, so skip the converter.
    const auto view = text.view();
    if (std::all_of(view.begin(), view.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(view.data(), static_cast<qsizetype>(view.size()));
    return to_qstring(std::string_view(gbk_to_utf8(text)));
}

QString to_qstring(std::u8string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString to_qstring(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

GbkText to_gbk(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return utf8_to_gbk(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace trialdesk
