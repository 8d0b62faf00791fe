#include "shell/qt/control_factory.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionButton>

#include "shell/qt/list_view.h"
#include "shell/qt/qt_text.h"

namespace trialdesk {

namespace {

const QString kFormFontFamily = QStringLiteral("Noto Sans Mono CJK SC");

void set_text_colour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QWidget* create_edit_box(const FormControl& entry, QWidget* parent) {
    auto* edit = new QLineEdit(to_qstring(entry.text), parent);
    if (entry.flags & kPassword) {
        edit->setEchoMode(QLineEdit::Password);
        // "*" for every character, as the form shows it (Qt's styles show a dot).
        edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    }
    if (entry.flags & kCentred) edit->setAlignment(Qt::AlignCenter);
    if (entry.flags & kIntegerInput) {
        // Digits and "-" anywhere: «12-3» may stand as typed; the clamps and
        // text_to_int make sense of it later.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]*")), edit));
    }
    return edit;
}

QWidget* create_label(const FormControl& entry, QWidget* parent) {
    auto* label = new QLabel(to_qstring(entry.text), parent);
    label->setTextFormat(Qt::PlainText);  // page texts land here: never rich text
    if (entry.flags & kRedText) set_text_colour(label, Qt::red);
    if (entry.flags & kBlueText) set_text_colour(label, Qt::blue);
    return label;
}

QWidget* create_picture_box(QWidget* parent) {
    auto* box = new QLabel(parent);
    box->setFrameStyle(QFrame::Box | QFrame::Plain);  // one pixel, in the text colour
    box->setLineWidth(1);
    set_text_colour(box, QColor(0x7a, 0x7a, 0x7a));
    box->setScaledContents(true);
    return box;
}

QWidget* create_widget(const FormControl& entry, QWidget* parent, ListingModel* model) {
    const QString text = to_qstring(entry.text);
    switch (entry.kind) {
    case ControlKind::list_view:
        return new ListView(model, parent);
    case ControlKind::group_box:
        return new QGroupBox(text, parent);
    case ControlKind::push_button:
        return new QPushButton(text, parent);
    case ControlKind::label:
        return create_label(entry, parent);
    case ControlKind::edit_box:
        return create_edit_box(entry, parent);
    case ControlKind::check_box: {
        auto* box = new QCheckBox(text, parent);
        box->setChecked((entry.flags & kChecked) != 0);
        return box;
    }
    case ControlKind::radio_button: {
        // Radio buttons with the same parent exclude each other: each group
        // box is its own group.
        auto* radio = new QRadioButton(text, parent);
        radio->setChecked((entry.flags & kChecked) != 0);
        return radio;
    }
    case ControlKind::combo_box: {
        auto* combo = new QComboBox(parent);  // not editable: a drop-down list
        for (auto choice : entry.entries)
            if (!choice.empty()) combo->addItem(to_qstring(choice));
        combo->setCurrentIndex(0);
        return combo;
    }
    case ControlKind::picture_box:
        return create_picture_box(parent);
    case ControlKind::status_bar: {
        auto* bar = new QStatusBar(parent);
        bar->setSizeGripEnabled(false);  // the window has a fixed size
        return bar;
    }
    }
    return new QWidget(parent);
}

}  // namespace

QString form_style_sheet(FormScale scale) {
    // Group boxes as the form was drawn for: the frame line runs through
    // the middle of the title, not below it as in Qt's own styles, so the
    // controls placed near a group's top edge sit inside its frame. Edit
    // boxes get a thin one-pixel border. Every control draws in the form's
    // font at the form's scale: a font set on the window itself would not
    // reach the children of a window with a style sheet.
    return QStringLiteral(
               "QWidget { font-family: \"%1\"; font-size: %2px; }"
               "QGroupBox { border: 1px solid #b4b4b4; border-radius: 2px; margin-top: %3px; }"
               "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: %4px;"
               " padding: 0px 1px; }"
               "QLineEdit { border: 1px solid #7a7a7a; padding: 0px; }")
        .arg(kFormFontFamily)
        .arg(scale.apply(kFormFontPixels))
        .arg(scale.apply(8))
        .arg(scale.apply(6));
}

QFont form_font(int pixels) {
    QFont font;
    font.setFamily(kFormFontFamily);
    font.setPixelSize(pixels);
    return font;
}

QWidget* create_control(const FormControl& entry, QWidget* parent, ListingModel* model) {
    QWidget* widget = create_widget(entry, parent, model);
    widget->setObjectName(to_qstring(form_name(entry.control)));
    if (!entry.accessible_name.empty()) widget->setAccessibleName(to_qstring(entry.accessible_name));
    if (entry.flags & kHidden) widget->hide();
    return widget;
}

void place_control(QWidget* widget, const FormControl& entry, FormScale scale) {
    const int left = scale.apply(entry.x), top = scale.apply(entry.y);
    int width = scale.apply(entry.x + entry.width) - left;
    // Qt's combo box draws a wider arrow than the form's toolkit did: never
    // so narrow that its entries are cut off.
    if (entry.kind == ControlKind::combo_box) width = std::max(width, widget->sizeHint().width());
    widget->setGeometry(left, top, width, scale.apply(entry.y + entry.height) - top);
}

std::array<QLabel*, 3> add_status_parts(QStatusBar* bar) {
    std::array<QLabel*, 3> parts{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto* part = new QLabel(to_qstring(status_parts()[i].text), bar);
        part->setTextFormat(Qt::PlainText);
        part->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        part->setIndent(3);
        parts[i] = part;
    }
    return parts;
}

void place_status_parts(const std::array<QLabel*, 3>& parts, FormScale scale) {
    // Placed by hand rather than by the bar's layout, which would add its
    // own spacing and move the parts' edges.
    const QWidget* bar = parts[0]->parentWidget();
    int left = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const FormStatusPart& entry = status_parts()[i];
        const int right = entry.right_edge < 0 ? bar->width() : scale.apply(entry.right_edge);
        parts[i]->setGeometry(left, 1, right - left - 2, bar->height() - 1);
        left = right;
    }
}

QProgressBar* add_progress_bar(QStatusBar* bar) {
    auto* progress = new QProgressBar(bar);
    progress->setObjectName(QStringLiteral("run_progress"));
    progress->setTextVisible(true);
    progress->setAlignment(Qt::AlignCenter);
    progress->hide();
    return progress;
}

void place_progress_bar(QProgressBar* progress, FormScale scale) {
    const int left = scale.apply(kProgressBarPlace.left), top = scale.apply(kProgressBarPlace.top);
    progress->setGeometry(left, top, scale.apply(kProgressBarPlace.left + kProgressBarPlace.width) - left,
                          scale.apply(kProgressBarPlace.top + kProgressBarPlace.height) - top);
}

void place_over_caption_gap(QWidget* edit, const QWidget* captioned) {
    QString caption;
    int text_left = 0;
    if (const auto* box = qobject_cast<const QCheckBox*>(captioned)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        text_left = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).left();
        caption = box->text();
    } else if (const auto* label = qobject_cast<const QLabel*>(captioned)) {
        text_left = label->contentsRect().left() + label->margin();
        caption = label->text();
    } else {
        return;
    }
    const QString gap = QStringLiteral("     ");
    const auto gap_start = caption.indexOf(gap);
    if (gap_start < 0) return;
    const QFontMetrics metrics(captioned->font());
    const int gap_left = text_left + metrics.horizontalAdvance(caption.left(gap_start));
    const int gap_width = metrics.horizontalAdvance(gap);
    // Filling the whole gap leaves room for four digits inside Qt's frame
    // and margins; the box never gets narrower than the form made it.
    const int width = std::max(edit->width(), gap_width);
    edit->setGeometry(captioned->x() + gap_left + (gap_width - width) / 2, edit->y(), width, edit->height());
}

QString accessible_name_from_caption(const QString& caption) {
    QString name = caption;
    name.remove(QChar(0xFF1A));  // the full-width colon "："
    return name.simplified();
}

}  // namespace trialdesk
