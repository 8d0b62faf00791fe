#pragma once

#include <array>

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QString>
#include <QWidget>

#include "shell/form_fit.h"
#include "shell/form_layout.h"

namespace trialdesk {

class ListingModel;

// The style sheet of the whole window, its lengths at `scale`.
QString form_style_sheet(FormScale scale);

// The form's font, `pixels` high (12 at the form's own scale). The form was
// laid out for a font whose Latin letters and blanks are half as wide as a
// Chinese character; a monospaced CJK face keeps those proportions, so
// captions fit their controls and the five-blank gaps in the filter
// captions are as wide as the edit boxes laid over them.
QFont form_font(int pixels);

// Builds one control of the form as a Qt widget inside `parent`, with its
// initial text and state; the list view shows `model`. place_control puts
// it in its place.
QWidget* create_control(const FormControl& entry, QWidget* parent, ListingModel* model);

// Gives a control its place and size at `scale`. Lay out with the form's font in use: a combo box is
// never so narrow that its entries are cut off.
void place_control(QWidget* widget, const FormControl& entry, FormScale scale);

// 状态条1's three parts: labels inside the bar, each with its initial text;
// place_status_parts puts them where the form does.
std::array<QLabel*, 3> add_status_parts(QStatusBar* bar);
void place_status_parts(const std::array<QLabel*, 3>& parts, FormScale scale);

// The runs' progress bar inside 状态条1, hidden until a run shows its
// progress; place_progress_bar puts it where the form does. Add it after
// the parts: it lies over the last one.
QProgressBar* add_progress_bar(QStatusBar* bar);
void place_progress_bar(QProgressBar* progress, FormScale scale);

// Centres `edit` over the five-blank gap in the caption of `captioned` (a
// check box or a label), whatever the font's blank is wide, and widens it
// to the gap where the gap is wider.
void place_over_caption_gap(QWidget* edit, const QWidget* captioned);

// A screen reader's name for a control from the caption beside it: the
// colon dropped and the gap closed ("账号：" gives "账号").
QString accessible_name_from_caption(const QString& caption);

}  // namespace trialdesk
