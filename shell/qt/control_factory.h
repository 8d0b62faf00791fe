#pragma once

#include <array>

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QString>
#include <QWidget>

#include "shell/form_layout.h"

namespace trialdesk {

class ListingModel;

// The style sheet of the whole window.
QString form_style_sheet();

// Builds one control of the form as a Qt widget inside `parent`, with its
// place, size, initial text and state; the list view shows `model`.
QWidget* create_control(const FormControl& entry, QWidget* parent, ListingModel* model);

// 状态条1's three parts: labels inside the bar, their right edges where the
// form puts them, each with its initial text.
std::array<QLabel*, 3> add_status_parts(QStatusBar* bar);

// The runs' progress bar inside 状态条1, where the form puts it, hidden
// until a run shows its progress. Add it after the parts: it lies over the
// last one.
QProgressBar* add_progress_bar(QStatusBar* bar);

// Centres `edit` over the five-blank gap in the caption of `captioned` (a
// check box or a label), whatever the font's blank is wide, and widens it
// to the gap where the gap is wider.
void place_over_caption_gap(QWidget* edit, const QWidget* captioned);

// A screen reader's name for a control from the caption beside it: the
// colon dropped and the gap closed ("账号：" gives "账号").
QString accessible_name_from_caption(const QString& caption);

}  // namespace trialdesk
