#pragma once

#include <string_view>

#include <QString>

#include "text/gbk_text.h"

namespace trialdesk {

// The window's edge between the program's GBK texts and Qt's strings: the
// only place where the two meet.

QString to_qstring(const GbkText& text);
QString to_qstring(std::u8string_view utf8);
QString to_qstring(std::string_view utf8);
// A character that GBK cannot hold becomes "?".
GbkText to_gbk(const QString& text);

}  // namespace trialdesk
