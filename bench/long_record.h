#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "service/apply_record.h"
#include "text/code_page.h"

namespace trialdesk::bench {

// A record of `lines` applications, as years of daily runs make it: two
// accounts (every seventh line 张三's), 30,000 trials, one in five refused,
// one in fifty for a network reason.
inline void write_long_record(const std::filesystem::path& file, int lines) {
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < lines; ++i) {
        const std::string id = std::to_string(1'000'000 + i % 30'000);
        out << record_line({.time = "2024-05-01 14:03:22",
                            .account = i % 7 == 0 ? utf8_bytes(u8"张三") : "demo",
                            .trial_id = id,
                            .title = utf8_bytes(u8"经典保温杯 加厚款 大容量 ") + id,
                            .address = "http://vip.trialdesk.localhost:47380/" + id + ".html",
                            .accepted = i % 5 != 0,
                            .reason = i % 50 == 0 ? utf8_bytes(u8"连接超时") : ""});
    }
}

}  // namespace trialdesk::bench
