#pragma once

#include <string>
#include <string_view>

#include "demo/catalogue.h"

namespace trialdesk::demo {

struct Picture {
    std::string bytes;
    const char* content_type = "application/octet-stream";
};

// A trial's product picture in its format: one of the embedded JPEG
// pictures, or a GIF (animated for some trials) or a BMP drawn with the
// trial's number on a colour of its own.
Picture trial_picture(const Trial& trial);

// The picture files themselves, for tests and for the picture generator.
std::string gif_picture(int number, int colour, bool animated);
std::string bmp_picture(int number, int colour);
std::string_view embedded_jpeg(int which);

}  // namespace trialdesk::demo
