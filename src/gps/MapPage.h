#pragma once

#include <QWebEnginePage>

// The page behind the GPS map. The map script reports on the console when a
// moved marker is on screen; that line becomes markerDrawn(). Everything
// else the page logs goes to the debug output.
class MapPage : public QWebEnginePage {
    Q_OBJECT
public:
    using QWebEnginePage::QWebEnginePage;

signals:
    // n counts the marker moves since the page loaded.
    void markerDrawn(int n);

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
        int lineNumber, const QString &sourceID) override;
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
};
