#pragma once

#include <QString>
#include <QStringList>

class QLabel;
class QWebEngineProfile;
class QWidget;

// The browser profile of the program's web views (map, tutorial). Its HTTP
// cache is on disk, in web_cache_folder(), so map tiles once seen load
// again without a network; cookies stay in memory. The cache is one
// copy's at a time: a copy of the program started while another holds it
// gets a profile off the record, all in memory. Created on first use,
// before the first page, and owned by the application.
QWebEngineProfile *web_profile();

// The user's cache folder for this program (QStandardPaths::CacheLocation)
// with "web" added: the HTTP cache and what else the profile keeps. Empty
// when the system names none.
QString web_cache_folder();

// The most the HTTP cache takes on disk.
constexpr qint64 kWebCacheBytes = 256ll * 1024 * 1024;

// To be called before the application object exists. The map and tutorial
// pages are drawn in software unless the environment asks for something
// else: they need no GPU, and QtWebEngine makes its shared GL context as the
// application starts, which loads the GL driver (with Mesa, more memory than
// the rest of the program) at every start, for pages most runs never show.
void prepare_web_engine();

// Why the web engine cannot start in this process, empty when it can.
// Chromium ends the whole process, window and all, when it is started as root
// with its sandbox on; the views ask first and show web_engine_notice()
// instead.
QString web_engine_blocker();
// The rule itself: root, and no sign that the sandbox is off (the variable
// QTWEBENGINE_DISABLE_SANDBOX set to anything, or --no-sandbox among the
// Chromium flags or the program's arguments).
QString web_engine_blocker(bool root, bool sandboxVariableSet, const QString &chromiumFlags,
    const QStringList &arguments);

// A plain text in place of a web view that cannot start.
QLabel *web_engine_notice(const QString &reason, QWidget *parent);
