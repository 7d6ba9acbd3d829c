#pragma once

class QWebEngineProfile;

// The browser profile of the program's web views (map, tutorial): off the
// record, so cookies, the HTTP cache (map tiles included) and the rest stay
// in memory. Copies of the program running at once then share no profile
// files, and the views write nothing to the user's home. Created on first
// use, before the first page, and owned by the application.
QWebEngineProfile *web_profile();
