#pragma once

#include <QString>
#include <optional>

// A send sequence's text as the GSM and terminal tabs edit it: the steps in
// the editor, the passes in a spin box of their own. These move the file's
// loop line between the two.
namespace SequenceText {

struct Split {
    QString steps; // the text without its loop line
    // The loop line's passes (SendSequence::kForever for "loop forever"),
    // when the text had one valid loop line.
    std::optional<int> loops;
};

// A text with a damaged loop line, or several, keeps them, so that reading
// it names the line.
Split takeLoop(const QString &text);
// The steps with a loop line for loops passes at the end (none for one).
QString withLoop(const QString &steps, int loops);

} // namespace SequenceText
