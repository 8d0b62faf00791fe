#pragma once

#include <QLabel>

#include "text/gbk_text.h"

namespace trialdesk {

// 图片框_商品图片: shows a picture given as bytes, stretched to the whole box
// with its proportions not kept; an animated picture plays. Empty bytes, or
// bytes that are no picture Qt can decode, leave the box empty.
void show_picture(QLabel* box, const ByteBuffer& picture);

}  // namespace trialdesk
