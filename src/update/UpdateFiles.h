#pragma once

#include <QString>

// What the update description may name, and the files this program knows.
namespace UpdateFiles {

// Installed version of a remote file name, as digits without dots (115 is
// V1.1.5); 0 for a name that is not in the table.
int installedVersion(const QString &remoteName);

// The local file name of a remote file name; the remote name itself when it
// is not in the table.
QString localName(const QString &remoteName);

enum class Use { Install, Delete };

// A name from the update description reaches a URL, a file or the update
// script only when it stays inside the working directory and carries nothing
// the command interpreter or the file system treats specially: not empty, no
// drive or stream colon, no leading separator, no "..", "." or empty
// component (a name names a file, not a folder), no component ending in a dot
// or blank, no device name (nul, con.txt, com1.dll), no wild cards, quotes,
// %, &, |, <, >, ^, # or control characters. A name to delete must also hold no
// space, comma, semicolon or equals sign, because the delete line does not
// quote it.
bool isPlainName(const QString &name, Use use = Use::Install);

} // namespace UpdateFiles
