#pragma once

#include <QUrl>
#include <QWebEngineView>

// A web view that shows one page and never leaves it: every link clicked on
// the page, including those that ask for a new window, is reported through
// linkClicked() and not followed.
class TutorialView : public QWebEngineView {
    Q_OBJECT
public:
    explicit TutorialView(QWidget *parent = nullptr);

signals:
    void linkClicked(const QUrl &url);
};
