#include "MapPage.h"

#include <QDebug>

void MapPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
    int lineNumber, const QString &sourceID)
{
    static const QString drawn = QStringLiteral("marlune-map-drawn ");
    if (message.startsWith(drawn)) {
        emit markerDrawn(message.mid(drawn.size()).toInt());
        return;
    }
    qDebug().noquote() << "map page:" << level << sourceID << lineNumber << message;
}

// The map stays on its own page; a click on the tiles' attribution link
// must not replace it.
bool MapPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (isMainFrame && type == NavigationTypeLinkClicked)
        return false;
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}
