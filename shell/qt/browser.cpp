#include "shell/qt/browser.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QUrl>

#include "shell/browser_address.h"
#include "shell/qt/qt_text.h"

namespace trialdesk {

void open_in_browser(const GbkText& url, QWidget* parent) {
    const QString address = to_qstring(url);
    // An address from a page reaches the desktop's launcher only when it is
    // a plain web address: never a file, a program or another scheme.
    const bool openable = is_openable_web_address(url);
    if (openable && QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode))) return;
    QGuiApplication::clipboard()->setText(address);
    QMessageBox box(QMessageBox::Warning, to_qstring(u8"打开网页"),
                    to_qstring(openable ? u8"没有能打开网页的浏览器。地址已复制到剪贴板：\n"
                                        : u8"这个地址不能直接打开。地址已复制到剪贴板：\n") +
                        address,
                    QMessageBox::Ok, parent);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}

}  // namespace trialdesk
