#include "shell/qt/browser.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QUrl>

#include "shell/qt/qt_text.h"

namespace trialdesk {

void open_in_browser(const GbkText& url, QWidget* parent) {
    const QString address = to_qstring(url);
    if (QDesktopServices::openUrl(QUrl(address))) return;
    QGuiApplication::clipboard()->setText(address);
    QMessageBox box(QMessageBox::Warning, to_qstring(u8"打开网页"),
                    to_qstring(u8"没有能打开网页的浏览器。地址已复制到剪贴板：\n") + address, QMessageBox::Ok, parent);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}

}  // namespace trialdesk
